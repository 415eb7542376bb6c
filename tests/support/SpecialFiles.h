// What can stand in the place of a regular file (a named pipe, a socket, a device node, a link to
// one), and a call run in a child process so that one that waits on it fails instead of stalling.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvel::test {

// Each makes its node at `path` and gives "" or, when this process cannot make one, why.
std::string makeFifo(const std::filesystem::path& path);
std::string makeNullDevice(const std::filesystem::path& path);  // the null device's node
std::string makeSocket(const std::filesystem::path& path);

// Makes `path` a link to the node that `make` makes beside it, named "special".
std::function<std::string(const std::filesystem::path&)> linkTo(
    std::string (*make)(const std::filesystem::path&));

// Runs `call` in a child process and gives the number it returns; nothing when the child did not
// answer within `limit` (it is killed then), or could not be started.
std::optional<int> runInAChild(const std::function<int()>& call, std::chrono::milliseconds limit);

}  // namespace quorvel::test
