#include "system/service_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const std::string SEQ = ":FUNC:ADV:SEQ:";
const std::string ITEM = SEQ + "ITEM:";

class Sequence : public ServiceTest {
protected:
    void storePoints(const std::string& name, size_t points) {
        service.root().write("/data/UserData/" + name, std::string(2 * points, 'x'));
    }
};

TEST_F(Sequence, TheTriggerAndTheApplyNeedTheSequenceToPlay) {
    converse({
        {SEQ + "FILT STEP;FILT?;SRAT 2MSA/S;SRAT?;EDGE 5ns;EDGE?",
         "STEP;+2.000000000000000E+06;+5.000000000000000E-09"},
        refused(SEQ + "SRAT"),
        refused(SEQ + "TTYP TRA"),
        refused(SEQ + "TIM 2"),
        refused(SEQ + "APPL"),
        refused(ITEM + "WAVE 1,SINC"),
        {SEQ + "TTYP?;TIM?;APPL?;ITEM:WAVE? 1", "LEAD;+1.000000000000000E+00;0;SIN"},
        {SEQ + "STAT ON;APPL?;TTYP trailing;TTYP?", "1;TRA"},
        {SEQ + "TIM MAX;TIM?;TIM? DEF", "+8.000000000000000E+03;+1.000000000000000E+00"},
        refused(SEQ + "TIM min"),
        refused(SEQ + "TIM? min"),
    });
    const Outcome timer = service.run(SEQ + "TIM 1us");
    EXPECT_THAT(timer.panel, ElementsAre("202 1 1410 1", "302 1 1817 2825 +4.000000000000000E-06",
                                         "202 1 1817 +4.000000000000000E-06", "202 1 1410 0"));
    EXPECT_THAT(timer.trace, Contains("P 1000000"));
}

TEST_F(Sequence, ItemsAreSetAndAnsweredSinglyOrAll) {
    converse({
        {SEQ + "STAT ON;ADD;ADD;COUN?;APPL?", "3;0"},
        {ITEM + "WAVE 2,noise;WAVE 3.9,X2;WAVE MAX,sinc;WAVE? ALL;WAVE? 512", "SIN,NOIS,X2DATA;SINC"},
        {ITEM + "PER 1,MAX;PER 2,1e30;PER 3,abc;PER? all;LENG? ALL", "256,256,1;16384,16384,16384"},
        {ITEM + "LENG 1,100;LENG? MIN", "16384"},
        {ITEM + "WAIT 1,trigger;EVEN 3,MAN;WAIT? ALL;EVEN? 3;" + SEQ + "MAN?", "TRIG,OFF,OFF;MAN;1"},
        {ITEM + "JUMP 1,7;JUMP 2,first;JUMP 3,END;JUMP? ALL", "3,FIRS,1"},
        {ITEM + "GOTO 1,END;GOTO 3,2;GOTO? ALL;GOTO? 3", "END,NEXT,2;2"},
        refused(ITEM + "PER MAX,5"),
        refused(ITEM + "PER 1"),
        refused(ITEM + "WAIT 1,FOO"),
        refused(ITEM + "GOTO 513,END"),
        refused(ITEM + "WAIT? 0"),
        refused(ITEM + "WAVE?"),
    });
}

TEST_F(Sequence, EditsMoveItemsButNeverRenumberTargets) {
    converse({
        {SEQ + "STAT ON"},
        refused(SEQ + "DEL"),
        {SEQ + "ADD;ITEM:PER 1,10;PER 2,20;GOTO 1,2;WAIT 2,MAN"},
        {SEQ + "INS 3;DEL 3;COUN?", "2"},
        {SEQ + "INS 2;ITEM:PER? ALL;GOTO? ALL", "10,1,20;2,NEXT,NEXT"},
        {ITEM + "JUMP 1,3;" + SEQ + "DEL;MAN?;ITEM:PER? ALL;JUMP? 1", "0;10,1;2"},
        refused(SEQ + "INS 0"),
        refused(SEQ + "DEL 513"),
        {SEQ + "CLE;ITEM:PER? ALL", "1"},
    });
    EXPECT_THAT(service.run(SEQ + "APPL;ADD").panel,
                testing::IsSupersetOf({"201 1 1409 1", "301 2708", "201 1 1409 0", "202 1 1796 2"}));
}

TEST_F(Sequence, AFileItemTakesItsLengthFromTheFile) {
    storePoints("Seq/w.arb", 100);
    std::string fields = "0";
    for (int i = 1; i < 50; ++i)
        fields += ";1";
    service.root().write("/data/UserData/w.txt", fields);
    converse({
        {SEQ + "STAT ON;ADD"},
        {ITEM + "WAVE 1,INT:\\Seq\\\\w.arb"},
        refused(ITEM + "WAVE 2,INT:/w.txt"),
        {ITEM + "WAVE 2,INT:/w.txt,sem,NORM;WAVE? ALL;LENG? ALL", "INT:/Seq/w.arb,INT:/w.txt;100,50"},
        {ITEM + "WAVE 2,RAMP;LENG? 2", "16384"},
    });
}

TEST_F(Sequence, ARefusedWaveShowsTheItemsOwnAgain) {
    storePoints("w.arb", 100);
    storePoints("short.arb", 31);
    EXPECT_THAT(service.run(ITEM + "WAVE 7,FOO").panel,
                ElementsAre("202 1 1410 1", "202 1 1406 7 0", "301 2890", "202 1 1410 0"));

    service.run(SEQ + "STAT ON;ITEM:WAVE 1,INT:/w.arb");
    const std::pair<std::string, Lines> cases[] = {
        {"w.ARB", {"202 1 1406 1 w.arb", "301 2890"}},
        {"missing.arb", {"301 2891", "202 1 1406 1 w.arb"}},
        {"short.arb", {"202 1 1410 0", "302 1 1420 2613 3.200000000000000e+01", "202 1 1406 1 w.arb"}},
    };
    for (auto [name, told] : cases) {
        told.insert(told.begin(), "202 1 1410 1");
        told.push_back("202 1 1410 0");
        EXPECT_EQ(service.run(ITEM + "WAVE 1,INT:/" + name).panel, told);
    }
    converse({{ITEM + "WAVE? 1", "INT:/w.arb"}});
}

TEST_F(Sequence, AnApplyWhoseFileIsGoneLoadsNothing) {
    storePoints("w.arb", 100);
    service.run(SEQ + "STAT ON;ITEM:WAVE 1,INT:/w.arb");
    std::remove(service.root().onHost("/data/UserData/w.arb").c_str());
    const Outcome outcome = service.run(SEQ + "APPL");
    EXPECT_THAT(outcome.panel, ElementsAre("201 1 1800 0", "202 1 1410 1", "301 2891", "202 1 1410 0", "201 1 1800 1"));
    EXPECT_THAT(outcome.trace, IsEmpty());
    converse({{SEQ + "APPL?", "0"}});
}

TEST_F(Sequence, AFileThatFailsToLoadLeavesTheListAsItWas) {
    storePoints("w.arb", 100);
    storePoints("short.arb", 31);
    const auto line = [](int number, int wave, int length, const std::string& path) {
        return "SeqItemId:" + std::to_string(number) + ",LoopNum:9,WaveType:" + std::to_string(wave) +
               ",WaveLenth:" + std::to_string(length) +
               ",WaitType:0,EventType:0,JumpType:0,JumpSn:0,GotoType:0,GotoSn:0,EmSeparator:0,EmDataType:0,ArbPath:" +
               path + "\n";
    };
    const std::string ramp = line(1, 2, 16384, "RAMP");
    const std::string list =
        ITEM + "WAVE? ALL;PER? ALL;LENG? ALL;WAIT? ALL;JUMP? ALL;GOTO? ALL;PER? 4;" + SEQ + "COUN?;MAN?;APPL?";
    const std::string asBefore =
        "SIN,INT:/w.arb,RAMP;5,1,1;16384,100,16384;OFF,OFF,MAN;NEXT,FIRS,NEXT;3,NEXT,NEXT;7;3;1;1";
    converse({
        {SEQ + "STAT ON;ADD;ADD;ITEM:WAVE 2,INT:/w.arb;WAVE 3,RAMP;PER 1,5;PER 4,7;WAIT 3,MAN;GOTO 1,3;JUMP 2,FIRS"},
        {SEQ + "APPL"},
        {list, asBefore},
    });

    // Each fails at its second item, after the first has been set.
    const std::pair<std::string, std::string> failures[] = {
        {ramp + line(2, 16411, 31, "INT:/short.arb"), "302 1 1420 2613 3.200000000000000e+01"},
        {ramp + line(2, 16411, 99, "INT:/w.arb"), ""},
        {ramp + line(2, 16411, 100, "INT:/gone.arb"), "301 2891"},
    };
    for (const auto& [text, told] : failures) {
        service.root().write("/data/UserData/bad.seq", text);
        const Outcome outcome = service.run("MMEM:LOAD:DATA 1,INT:/bad.seq");
        EXPECT_EQ(outcome.errors, std::vector{-250}) << text;
        EXPECT_THAT(outcome.trace, IsEmpty()) << text;
        const Lines waves = startingWith(outcome.panel, "202 1 1407 ");
        EXPECT_TRUE(!waves.empty() && waves.back() == "202 1 1407 SIN,w.arb,RAMP") << text;
        if (!told.empty()) {
            EXPECT_THAT(outcome.panel, Contains(told)) << text;
        }
        converse({{list, asBefore}});
    }

    service.root().write("/data/UserData/good.seq", ramp + line(2, 16411, 100, "INT:/w.arb"));
    converse({
        {"MMEM:LOAD:DATA 1,INT:/good.seq"},
        {list, "RAMP,INT:/w.arb;9,9;16384,100;OFF,OFF;NEXT,NEXT;NEXT,NEXT;1;2;0;1"},
    });
}

TEST_F(Sequence, AFullListRefusesMoreAndNeverOverrunsTheReply) {
    const std::string name = std::string(100, 'w') + ".arb";
    storePoints(name, 32);
    service.run(SEQ + "STAT ON");
    for (int item = 2; item <= 512; ++item)
        service.run(SEQ + "ADD;ITEM:WAVE " + std::to_string(item) + ",INT:/" + name);
    EXPECT_THAT(service.run(SEQ + "ADD").panel, Contains("302 1 1403 2619 5.120000000000000e+02"));
    converse({
        refused(SEQ + "INS 1"),
        refused(ITEM + "WAVE? ALL"),
        {SEQ + "APPL;APPL?;COUN?", "1;512"},
    });
}

} // namespace
