#pragma once
// The service's power-off. Nobody watches a countdown window on a server, so the power-off is
// scheduled a minute ahead with the system's shutdown command (through logind), which tells the
// logged-in users and the journal, and which an administrator cancels with `shutdown -c`.
#include "platform/SistemKapatma.h"

class ServisKapatma : public SistemKapatma {
public:
    // Whether the power-off was scheduled; the refusal's words go to the journal.
    bool BilgisayariKapat(int bayraklar) override;
};
