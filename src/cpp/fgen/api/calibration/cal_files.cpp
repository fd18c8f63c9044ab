#include "fgen/api/calibration/cal_files.h"

#include "platform/files.h"
#include "platform/log.h"

std::string CalFile::path(int card, int output) const {
    std::string path = platform::dataFile(stem);
    if (scope != SHARED)
        path += "_card_" + std::to_string(card);
    if (scope == PER_OUTPUT)
        path += "_chan" + std::to_string(output);
    return path + calfile::EXTENSION;
}

bool calfile::write(const std::string& path, std::span<const std::byte> bytes) {
    if (platform::makeFolders(platform::DATA_FOLDER) && platform::replaceFile(path, bytes))
        return true;
    LOG("Cannot write the calibration file %s\n", path.c_str());
    return false;
}

void calfile::reportDamaged(const std::string& path) {
    LOG("The calibration file %s is damaged: using the defaults\n", path.c_str());
}
