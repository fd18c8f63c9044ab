// The SYSTem:COMMunicate, SYSTem:MAC and LXI commands.
#include "system/service_test.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Not;

namespace {

using Lan = ServiceTest;

const std::string LAN = "SYST:COMM:LAN:";
// A leading colon returns to the top of the command tree, while AUT? is found beside DHCP?. The
// replies come in the order DHCP, AUT, STAT, so "1;1;0" means that static mode is off.
const std::string ASK_SWITCHES = LAN + "DHCP?;AUT?;:" + LAN + "STAT?";
const std::string ASK_ADDRESSES = LAN + "IPAD?;SMAS?;GAT?;DNS?";
const std::string CHOOSE_STATIC = LAN + "DHCP OFF;AUT OFF;:" + LAN + "STAT ON";
const std::string SET_ADDRESSES = LAN + "IPAD 10.0.0.5;SMAS 255.255.254.0;GAT 10.0.0.1;DNS 223.1.1.1";
const std::string ADDRESSES = "10.0.0.5;255.255.254.0;10.0.0.1;223.1.1.1";
const std::string NO_ADDRESSES = "0.0.0.0;0.0.0.0;0.0.0.0;0.0.0.0";

TEST_F(Lan, OnlyWhatWasAppliedIsInForceAndKept) {
    converse({{CHOOSE_STATIC}, {SET_ADDRESSES}, {ASK_SWITCHES, "1;1;0"}, {ASK_ADDRESSES, ADDRESSES}});
    // Nothing was applied before this restart, so the addresses set above are lost. The second
    // round ends with APPL, and its values come back.
    service.restart();
    converse({{ASK_ADDRESSES, NO_ADDRESSES}, {CHOOSE_STATIC}, {SET_ADDRESSES}, {LAN + "APPL"}});
    service.restart();
    converse({
        {ASK_SWITCHES, "0;0;1"},
        {LAN + "IPAD 10.0.0.6;:LXI:REST"},
        {ASK_ADDRESSES, ADDRESSES},
        {LAN + "AUT ON;UPD;GAT?;:LXI:STAT?", "0.0.0.0;1"},
        {LAN + "STAT OFF;AUT OFF;APPL;:LXI:STAT?", "0"},
        {LAN + "HOST bench;:LXI:MDNS:STAT OFF;:LXI:RES"},
    });
    service.restart();
    converse({{ASK_SWITCHES, "1;1;0"}, {LAN + "HOST?;:LXI:MDNS:STAT?", "WX3512-WX35170400011;1"}});
}

TEST_F(Lan, AddressesNeedStaticModeOrTheFrontPanel) {
    converse({{SET_ADDRESSES}, {ASK_ADDRESSES, NO_ADDRESSES}});
    // The same message has no effect from a client while static mode is off, but takes effect from
    // the panel.
    service.runFromPanel(SET_ADDRESSES);
    converse({{ASK_ADDRESSES, ADDRESSES}, {LAN + "IPAD 0.0.0.0;GAT 0.0.0.0;IPAD?;GAT?", "0.0.0.0;0.0.0.0"}});

    EXPECT_THAT(service.runFromPanel(CHOOSE_STATIC + ";APPL").panel, IsEmpty());
    EXPECT_THAT(service.run(LAN + "APPL").panel, Not(IsEmpty()));
}

TEST_F(Lan, RefusesMalformedAddresses) {
    converse({{CHOOSE_STATIC}, {SET_ADDRESSES}});
    // The texts cover octets out of range, missing, surplus, empty or signed, trailing characters,
    // addresses that parse but are no usable host, and masks whose set bits are not contiguous
    // from the left.
    for (const char* setting :
         {"IPAD 300.1.1.1", "IPAD 1.2.3", "IPAD 1.2.3.4.5", "IPAD 1..3.4", "IPAD 1.2.3.-4", "IPAD 1.2.3.4x",
          "IPAD 127.0.0.1", "IPAD 0.1.1.1", "GAT 224.0.0.1", "DNS 0.0.0.0", "SMAS 255.0.255.0", "SMAS 0.0.0.255"})
        converse({refused(LAN + setting)});
    converse({{ASK_ADDRESSES, ADDRESSES}});
}

TEST_F(Lan, NamesAreCheckedAndKept) {
    const std::string longest(28, 'n');
    converse({{LAN + "HOST Bench-7;DOM lab-2"}, {"LXI:MDNS:SNAM:DES " + longest}, refused(LAN + "DOM a.b")});

    const std::pair<std::string, const char*> refusals[] = {
        {LAN + "HOST " + longest + "n", "2463"},
        {LAN + "HOST -a", "2462"},
        {LAN + "HOST a_b", "2461"},
        {"LXI:MDNS:SNAM:DES " + longest + "n", "2521"},
        {"LXI:MDNS:SNAM:DES -a", "2520"},
        {"LXI:MDNS:SNAM:DES a_b", "2519"},
    };
    // Host and service names share their limits, 28 characters being accepted and 29 refused, but
    // each has its own warnings.
    for (const auto& [message, warning] : refusals) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, ElementsAre(-109)) << message;
        EXPECT_THAT(startingWith(outcome.panel, "301"), ElementsAre(EndsWith(warning))) << message;
    }

    // No APPL was sent: unlike the addresses, names are kept as soon as they are set.
    service.restart();
    converse({{LAN + "HOST?;DOM?", "Bench-7;lab-2"}, {"LXI:MDNS:HNAM?;SNAM?", "Bench-7.local;" + longest}});
}

TEST_F(Lan, ReportsTheInterfacesIdentities) {
    // Hyphens and colons may be mixed in a MAC address. It is read back with colons and with its
    // letter case as given.
    converse({
        {"SYST:MAC:CONF 02-aB:0c-00-00-1F"},
        refused("SYST:MAC:CONF 02:00:00:00:00:1"),
        refused("SYST:MAC:CONF 02:00:00:00:00:1G"),
        refused("SYST:MAC:CONF 020:00:00:00:00:1"),
        {"LXI:IDEN?;IDEN ON;IDEN?", "0;1"},
        {LAN + "CONT?", std::to_string(service.scpiPort())},
        {"SYST:SER S9;COMM:USB:INF?", "USB0::0xF4A7::0x0A46::S9::INSTR"},
    });
    service.restart();
    converse({{LAN + "MAC?", "02:aB:0c:00:00:1F"}});
}

} // namespace
