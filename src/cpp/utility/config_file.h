// Small settings files of "Key = value" lines.
#pragma once

#include "include/type/api_types.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// A file and the variables that its lines stand for. The variables must outlive it.
class ConfigFile {
public:
    struct Entry {
        std::string_view key;
        std::variant<bool*, int*, std::string*> variable;
    };

    ConfigFile(std::string_view path, std::vector<Entry> entries) : m_path(path), m_entries(std::move(entries)) {}

    /// A variable whose line is missing or unusable keeps its value. False when the file cannot be read.
    bool load() const;
    /// API_ERR_FILE_SAVE_FAIL, with a log line, leaves the old file.
    ApiStatus save() const;
    /// Writes a file that does not exist yet from the variables.
    void loadOrCreate() const;

private:
    std::string m_path;
    std::vector<Entry> m_entries;
};
