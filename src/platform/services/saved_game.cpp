/*
 * Maps each saved-game status to a short fixed phrase; the strings are literals, so callers never
 * free them.
 */
#include "platform/services/saved_game.hpp"

namespace platform {

const char* ToString(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success: return "success";
        case SavedGameStatus::TimeoutError: return "timeout";
        case SavedGameStatus::InternalError: return "internal error";
        case SavedGameStatus::AuthenticationError: return "authentication error";
        case SavedGameStatus::BadInputError: return "bad input";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

}  // namespace platform
