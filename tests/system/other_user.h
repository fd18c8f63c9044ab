// Starts as a user to whom a folder's mode applies: the superuser writes and opens where the mode forbids it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

/// The words that start the service as user 65534 where this process is the superuser; none where it is another user,
/// to whom the modes apply already. Nothing where no other user can be taken.
inline std::optional<std::vector<std::string>> asAUserWhomModesBind() {
    if (::geteuid() != 0)
        return std::vector<std::string>{};
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true >/dev/null 2>&1") != 0)
        return std::nullopt;
    return std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}
