#pragma once
// The real power-off: logind on the system bus, then the system's shut-down command.
#include "platform/SistemKapatma.h"

class LinuxSistemKapatma : public SistemKapatma {
public:
    // False when logind does not answer "yes" to this user's power-off or refuses the request.
    bool BilgisayariKapat(int bayraklar) override;
};
