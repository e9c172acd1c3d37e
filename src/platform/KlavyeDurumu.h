#pragma once
// The keyboard's lock lights and the typing mode, for the main window's last status panel: the
// window system tells the lights (the windows supply the real reader, tests say which are on).
#include <QString>

struct KlavyeKilitleri {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

class KlavyeDurumu {
public:
    virtual ~KlavyeDurumu() = default;
    // All off where the window system does not tell (no X server, Wayland).
    virtual KlavyeKilitleri kilitler() const = 0;
};

// "CAPS NUM SCRL" for the lights that are on, in that order, then "INS" or "OVR" (ekleme: insert mode).
QString klavyeMetni(const KlavyeKilitleri &kilitler, bool ekleme);
