#pragma once
// While it lives, prints each cell with a construction that the hero's controller offers to the building
// panel as the hero walks onto it.
#include "Engine/Core/Event.h"

namespace Demo {

class SiteSelectionWatch {
public:
    SiteSelectionWatch();
    ~SiteSelectionWatch();
    SiteSelectionWatch(const SiteSelectionWatch&) = delete;
    SiteSelectionWatch& operator=(const SiteSelectionWatch&) = delete;

private:
    Engine::EventToken token;
};

}  // namespace Demo
