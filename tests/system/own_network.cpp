// Every system test starts the service, so none runs where a start would reach the machine's port mapper.
#include "support/own_network.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

class OwnNetwork : public testing::Environment {
public:
    void SetUp() override {
        // The test framework counts the tests that this skips as passed; the line in its own form of a skip makes
        // CTest count them as skipped.
        if (const std::string reason = support::reasonNotToStartAService(); !reason.empty()) {
            std::cout << "[  SKIPPED ] No system test runs: " << reason << ".\n";
            GTEST_SKIP();
        }
        if (!support::sharedNetwork().empty())
            std::cout << "The services run in the machine's network, for this process has " << support::sharedNetwork()
                      << ", and register with no port mapper, for none answers there.\n";
    }
};

[[maybe_unused]] testing::Environment* const ownNetwork = testing::AddGlobalTestEnvironment(new OwnNetwork);

} // namespace
