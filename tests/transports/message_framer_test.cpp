#include "platform/transport/message_framer.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

Texts frame(std::string_view stream, size_t pieceSize) {
    MessageFramer framer(30);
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

} // namespace
