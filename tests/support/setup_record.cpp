#include "support/setup_record.h"

namespace support {

namespace {

constexpr std::string_view SETUP_PATH = "/tarvo/data/setup.stp";

/// Units in the field hold records in this form, so it is pinned here. It is its own inverse.
std::string cipher(std::string_view text) {
    std::string result;
    int mirror = 91;
    for (const unsigned char byte : text) {
        result += static_cast<char>((mirror + 255 - byte) % 255 + 1);
        mirror = (mirror + 37) % 255;
    }
    return result;
}

} // namespace

void writeSetupRecord(const TempRoot& root, int cardPositions) {
    writeSetupText(root, "TARVO TECHNOLOGIES,WX3512,WX35170400011,2025-02-14,500000000000000,300000000000000,"
                         "5000000000000,120000000000000,100000000000000,175000000000000,1,1000,," +
                             std::to_string(cardPositions) + ",1250000000000000,false,2000,-2000\n");
}

void writeSetupText(const TempRoot& root, std::string_view text) {
    root.write(SETUP_PATH, cipher(text));
}

std::string readSetupText(const TempRoot& root) {
    return cipher(root.read(SETUP_PATH));
}

} // namespace support
