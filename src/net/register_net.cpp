/*
 * Enters the connection checker in the given registry under its class name.
 */
#include "net/register_net.hpp"

#include "net/internet_checker.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterNet(platform::Registry& registry) { registry.Add<InternetChecker>("InternetChecker"); }

}  // namespace game
