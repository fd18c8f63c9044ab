#include "utility/config_file.h"

#include "include/type/rstring.h"
#include "misc/leading_number.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

constexpr size_t MAX_FILE_SIZE = 64 * 1024;
constexpr std::string_view SEPARATOR = " = ";

void parse(std::string_view text, std::string& variable) {
    variable = text;
}
void parse(std::string_view text, int& variable) {
    variable = leadingInteger<int>(text).value_or(variable);
}
void parse(std::string_view text, bool& variable) {
    variable = leadingDigits(text).value_or(variable) != 0;
}

std::string textOf(const std::string& value) {
    return value;
}
std::string textOf(int value) {
    return std::to_string(value);
}

std::string lineStart(const ConfigFile::Entry& entry) {
    return std::string(entry.key).append(SEPARATOR);
}

} // namespace

bool ConfigFile::load() const {
    const auto content = platform::readFile(m_path, MAX_FILE_SIZE);
    if (!content)
        return false;
    for (const std::string& line : RString(*content).split("\r\n")) {
        for (const Entry& entry : m_entries) {
            if (const std::string start = lineStart(entry); line.starts_with(start))
                std::visit([&](auto* variable) { parse(line.substr(start.size()), *variable); }, entry.variable);
        }
    }
    return true;
}

ApiStatus ConfigFile::save() const {
    std::string content;
    for (const Entry& entry : m_entries)
        content += lineStart(entry) + std::visit([](auto* value) { return textOf(*value); }, entry.variable) + "\n";
    if (platform::makeFolders(m_path + "/..") && platform::replaceFile(m_path, content))
        return API_OK;
    LOG("Cannot write %s\n", m_path.c_str());
    return API_ERR_FILE_SAVE_FAIL;
}

void ConfigFile::loadOrCreate() const {
    if (!load() && !platform::exists(m_path))
        save();
}
