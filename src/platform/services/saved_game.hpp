#pragma once

#include "protocol/conflict_strategy.hpp"

#include <cstdint>
#include <string>

namespace platform {

// How an operation on a saved game ended; callers test for Success only.
enum class SavedGameStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

// Where an open reads the saved game from.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// Which version an open settles on when the stored game has versions that conflict: the strategies
// the server knows, so that the game's choice goes over the wire as it is.
using ConflictResolutionStrategy = protocol::ConflictStrategy;

// An opened saved game: which game, and which version of it the open settled on. A commit names the
// version it was opened at, so the platform can tell a commit that follows another one since.
struct SavedGameHandle {
    std::string name;
    std::int64_t version = 0;
    std::string description;
    bool IsOpen() const { return !name.empty(); }
};

const char* ToString(SavedGameStatus status);

// Names of the choices in data files.
template <class E>
struct EnumNames;
template <>
struct EnumNames<DataSource> {
    static constexpr const char* names[] = {"ReadCacheOrNetwork", "ReadNetworkOnly"};
};
template <>
struct EnumNames<ConflictResolutionStrategy> {
    static constexpr const auto& names = protocol::kConflictStrategyNames;
};

}  // namespace platform
