/*
 * Brings up one registered card and turns the raw trace of the boards into short text that tests
 * can compare. The constructor prepares the root and the devices before it registers the card.
 * steps() then takes the recorded lines, passes them through describe(), which names registers
 * from the table, and joins the resulting words with spaces.
 */
#include "driver_fixture.h"

#include <map>
#include <sstream>

namespace {

// clang-format off
const std::map<u32, std::string> REGISTERS = {
    {0x0400500C, "allTrig"},   {0x04005010, "syncUnit"},  {0x04005048, "align"},     {0x04800500, "relay"},
    {0x04800A04, "adc"},       {0x04800B00, "routing"},   {0x04800E18, "syncPol"},   {0x08000018, "polarity"},
    {0x0800001C, "cofe"},      {0x08000030, "limitLink"}, {0x0800003C, "idle"},
    {0x20000000, "workMode"},  {0x20000004, "run"},       {0x20000008, "trigPol"},   {0x2000000C, "trigCount"},
    {0x20000010, "trigMode"},  {0x20000024, "timer"},     {0x20000028, "timerHi"},   {0x2000002C, "timerOn"},
    {0x20000040, "delay"},     {0x20000044, "delayHi"},   {0x2000004C, "manual"},
    {0x2100000C, "options"},   {0x21000020, "prbs"},      {0x21000024, "prbsEdge"},
    {0x2181800C, "rate"},      {0x21818010, "rateHi"},    {0x21818024, "marker"},    {0x21818028, "freq"},
    {0x2181802C, "freqHi"},    {0x21818030, "hop"},       {0x21818034, "hopHi"},     {0x21818038, "phase"},
    {0x2181803C, "hopPhase"},  {0x21818040, "baseAmp"},   {0x21818044, "hopAmp"},    {0x21818048, "comp"},
    {0x2181804C, "swing"},     {0x21818050, "dev"},       {0x21818054, "devHi"},     {0x21818058, "sum"},
    {0x2181805C, "cycles"},    {0x21818060, "burstIdle"}, {0x21818064, "trigType"},  {0x21818068, "sync"},
    {0x2181806C, "dds"},       {0x21818070, "modu"},      {0x21818074, "pointLose"}, {0x21818078, "pulse"},
    {0x2181807C, "square"},    {0x218180A0, "syncDiv"},   {0x218180A4, "enlarge"},   {0x218180A8, "shift"},
};
// clang-format on

/// Empty for a line that is left out.
std::string describe(const std::string& line) {
    // Pause lines start with P; one of 3000 gets a word, other lengths vanish.
    if (line[0] == 'P')
        return line == "P 3000" ? "settle" : "";
    std::string kind;
    int bus = 0;
    u32 address = 0;
    u32 value = 0;
    // A line looks like "W 3 20000030 00032003". std::hex comes after the bus, so the bus is read
    // as decimal and the two words as hex.
    std::istringstream(line) >> kind >> bus >> std::hex >> address >> value;

    // Writes to the two serial registers count when bit 31 is set, so the writes that lead up to
    // it add no word. For example, 80008896 gives "offset=34966".
    const bool strobe = value >> 31;
    if (address == 0x04800300)
        return strobe ? "offset=" + std::to_string(value & 0xFFFFF) : "";
    if (address == 0x04800400)
        return strobe ? "range" : "";
    // Dropping the low byte makes one word of a whole block of 256 addresses.
    if (address >> 8 == 0x048006)
        return "frontEnd";
    if (address >> 8 == 0x048001)
        return "dac";
    // An address without a name stays visible as its raw line, so an unexpected write still fails
    // a test. Registers of the second output appear this way too.
    if (!REGISTERS.contains(address))
        return "[" + line + "]";
    std::ostringstream word;
    word << REGISTERS.at(address) << '=' << std::hex << value;
    return word.str();
}

} // namespace

DriverTest::DriverTest() {
    m_root.adopt();
    IviFgen_Attr_InitWriteDevice(CARD);
    // Start-up writes are dropped here, before the registration. Nothing clears the trace
    // afterwards, so a test that expects it to be empty also relies on IviFgen_Init writing
    // nothing.
    m_trace.clear();
    IviFgen_Init(CARD);
}

std::string DriverTest::steps() {
    std::string text;
    for (const std::string& line : m_trace.take()) {
        const std::string word = describe(line);
        // An omitted line adds nothing to the text, so a short pause inside a run doesn't split
        // it, while another register's word does.
        const bool continuesRun = (word == "frontEnd" || word == "dac") && text.ends_with(word);
        if (!word.empty() && !continuesRun)
            text += (text.empty() ? "" : " ") + word;
    }
    return text;
}
