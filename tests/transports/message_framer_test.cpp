#include "platform/transport/message_framer.h"
#include "scpi/syntax/message_syntax.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

using namespace std::literals;

namespace {

using Texts = std::vector<std::string>;

Texts frame(std::string_view stream, size_t pieceSize, size_t maxLength = 30) {
    MessageFramer framer(maxLength);
    Texts messages;
    for (size_t at = 0; at < stream.size(); at += pieceSize)
        for (framer.append(stream.substr(at, pieceSize)); const auto message = framer.front(); framer.pop())
            messages.emplace_back(message->overrun ? "(overrun)" : message->text);
    return messages;
}

TEST(MessageFramer, FindsTheSameMessagesHoweverTheStreamIsCut) {
    const Texts messages{
        "A 1\r\n",
        "\n",
        "A #13\n\n\n\n",
        "A 1, #202a\n;B #11\n\n",
        "A \"x,#15\",'y,#15'\n",
        "A \"x\",#11\n\n",
        "A \"open\n",
        "A x#15\n",
        "#15\n",
        "A #H15,#0,#3a,#10\n",
        "A #21\n",
    };
    std::string stream;
    for (const std::string& message : messages)
        stream += message;
    stream += "A #240" + std::string(40, '\n') + "\n" + std::string(31, 'x') + "\nB\nunfinished";

    Texts expected = messages;
    expected.insert(expected.end(), {"(overrun)", "(overrun)", "B\n"});
    for (const size_t pieceSize : {1, 2, 7, 1000})
        EXPECT_EQ(frame(stream, pieceSize), expected) << pieceSize;
}

// A quote begins a string only where a closing quote follows before the message ends; before that, a block's data and
// its line feeds are what they would be without the quote.
TEST(MessageFramer, CutsWhereTheEngineReadsTheMessageToEnd) {
    struct Case {
        std::string stream;
        Texts messages;
    };
    const Case cases[] = {
        {"A don't;B #17\n*IDN?\n\n*OPC?\n", {"A don't;B #17\n*IDN?\n\n", "*OPC?\n"}},
        {"A \"x,#17\n*IDN?\n\n", {"A \"x,#17\n*IDN?\n\n"}},
        {"A \"it's,#12\n\n\n", {"A \"it's,#12\n\n\n"}},
        {"A (it's),#17\n*IDN?\n\n", {"A (it's),#17\n*IDN?\n\n"}},
        {"A x'y,#11\n\nB\n", {"A x'y,#11\n\n", "B\n"}},
        {"A'B #12\n\n\nA #H',#12\n\n\n", {"A'B #12\n\n\n", "A #H',#12\n\n\n"}},
        {"A 'a,#11x\nb',\n", {"A 'a,#11x\n", "b',\n"}},
        // the quote is closed after all, and "#1..." begins no block
        {"A 'a,#15\nb',\nB\n", {"A 'a,#15\nb',\n", "B\n"}},
        {"A 'x,\"y\",#15\n\n',\nB\n", {"A 'x,\"y\",#15\n\n',\n", "B\n"}},
        // within a string, a quote of the other kind begins nothing
        {"A \"it's\",#14\n',\nB\n", {"A \"it's\",#14\n',\nB\n"}},
        // the engine reads no further: after a parenthesis that nothing closes, a broken block, a NUL
        {"A (x,#12\n\nB\n", {"A (x,#12\n", "\n", "B\n"}},
        {"A #3ab,#12\n\nB\n", {"A #3ab,#12\n", "\n", "B\n"}},
        {"A; \0B #12\n\nB\n"s, {"A; \0B #12\n"s, "\n", "B\n"}},
    };
    for (const Case& c : cases)
        for (const size_t pieceSize : {1, 3, 1000})
            EXPECT_EQ(frame(c.stream, pieceSize), c.messages) << c.stream << pieceSize;
}

// A quote that may yet be closed makes the framer look at each byte that could close it, and no more: a long message
// after one is cut as fast as any other, so that the connections that share the framer's thread are not held up.
TEST(MessageFramer, CutsALongMessageAfterAQuoteThatNothingClosesAtOnce) {
    constexpr size_t LONG = 500'000;
    const std::string streams[] = {
        "A 'x;" + std::string(LONG, '\'') + "\n",    // quotes of a header
        "A 'x,#H" + std::string(LONG, '\'') + "\n",  // and of a number such as #HFF
        "A 'x" + std::string(LONG, ',') + "\n",      // separators, which stop every run of plain bytes
        "A \"x,'y" + std::string(LONG, '\'') + "\n", // quotes of the other kind
    };
    for (const std::string& stream : streams) {
        for (const size_t pieceSize : {size_t{65'536}, stream.size()}) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(frame(stream, pieceSize, stream.size()), Texts{stream}) << stream.substr(0, 8);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << stream.substr(0, 8);
        }
    }
}

/// Whether the engine, given `message` whole, reads its last byte as no byte of a block's data. There a quote begins a
/// string if a closing quote follows within the message, which the framer cannot know when it reads the quote.
bool endsWhereItIsCut(std::string_view message) {
    syntax::MessageSyntax reading;
    std::string unclosed;
    for (size_t at = 0; at < message.size(); ++at) {
        const syntax::Role role = reading.take(message[at]);
        if (at + 1 == message.size())
            return role != syntax::Role::BlockData;
        if (role != syntax::Role::Quote || unclosed.find(message[at]) != std::string::npos)
            continue;
        syntax::QuoteSearch closing(message[at]);
        size_t next = at + 1;
        while (next < message.size() && !closing.closedBefore(message[next]))
            ++next;
        if (next < message.size())
            at = next - 1;
        else
            unclosed += message[at];
    }
    return false;
}

/// Each message ends at the first line feed at which the engine's reading of the bytes up to it ends.
Texts cutByTheEngine(std::string_view stream) {
    Texts messages;
    size_t start = 0;
    for (size_t end = stream.find('\n'); end != std::string_view::npos; end = stream.find('\n', end + 1)) {
        if (endsWhereItIsCut(stream.substr(start, end + 1 - start))) {
            messages.emplace_back(stream.substr(start, end + 1 - start));
            start = end + 1;
        }
    }
    return messages;
}

TEST(MessageFramer, AgreesWithTheEngineOnEveryStream) {
    const std::string_view tokens[] = {"#12", "#13", "#H", ",", " ", "\n", "'", "\"", "(", ")", "\0"sv};
    std::mt19937 random(40);
    std::uniform_int_distribution<size_t> pick(0, std::size(tokens) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 50'000; ++i) {
        std::string stream = "A ";
        for (int n = length(random); n > 0; --n)
            stream += tokens[pick(random)];
        const Texts expected = cutByTheEngine(stream);
        ASSERT_EQ(frame(stream, 1, 100), expected) << testing::PrintToString(stream);
        ASSERT_EQ(frame(stream, stream.size() + 1, 100), expected) << testing::PrintToString(stream);
    }
}

} // namespace
