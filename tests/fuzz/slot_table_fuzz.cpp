// The input is memory.ini.
#include "fgen/api/memory/memory.h"
#include "fuzz/harness/instrument.h"

void fuzz::test(std::string_view input) {
    const Instrument& instrument = Instrument::fresh();
    instrument.root.write("/tarvo/data/memory.ini", input);
    Instrument::restart<CApiMemory>(SERV_ID_MEMORY).prepareStart();
    instrument.run(R"(MEM:NST?;:MEM:STAT:CAT?;NAME? 5;VAL? 5;REC:AUTO?
*RCL 0;*SAV 1;*RCL 6
MEM:STAT:NAME 1,Renamed;NAME 5,Other;DEL 2;DEL 6;REC:AUTO OFF)");

    // An empty listing fails too, because two queries that both go unanswered would compare as
    // equal. The second listing comes from a restarted module, so it shows what the commands above
    // have stored and not what they left in memory.
    const std::string names = instrument.ask("MEM:STAT:CAT?");
    Instrument::restart<CApiMemory>(SERV_ID_MEMORY).prepareStart();
    if (names.empty() || instrument.ask("MEM:STAT:CAT?") != names)
        fail("the table does not come back as it was written");
}
