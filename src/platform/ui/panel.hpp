#pragma once

#include "platform/ui/image.hpp"

namespace platform {

// A container picture that is shown and hidden as a whole, with everything inside it.
class Panel : public Image {
public:
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown);
    bool IsShown() const;

    static void Describe(TypeBuilder<Panel>& t);
};

}  // namespace platform
