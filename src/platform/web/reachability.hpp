#pragma once

#include "platform/core/service.hpp"

#include <functional>
#include <utility>

namespace platform {

class World;

// Whether the online services can be reached, asked without blocking. Whoever can tell (the
// game-services platform) installs the query; the answer arrives later, on the main thread. While no
// query is installed nobody can tell, and an ask gets no answer.
class Reachability : public Service {
public:
    using Answer = std::function<void(bool reachable)>;
    using Query = std::function<void(Answer)>;

    explicit Reachability(World&) {}

    void SetQuery(Query q) { query = std::move(q); }
    bool CanAsk() const { return static_cast<bool>(query); }
    // Returns at once; `answer` runs later, or never when nobody can tell.
    void Ask(Answer answer) const {
        if (query) query(std::move(answer));
    }

private:
    Query query;
};

}  // namespace platform
