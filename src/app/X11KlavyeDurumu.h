#pragma once
// The lock lights as the X server has them, through libX11 loaded at run time over the display Qt
// has open: no build dependency, and nothing to read (all off) without X (offscreen, Wayland).
#include "platform/KlavyeDurumu.h"

class X11KlavyeDurumu : public KlavyeDurumu {
public:
    KlavyeKilitleri kilitler() const override;
};
