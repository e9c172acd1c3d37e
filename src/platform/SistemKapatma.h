#pragma once
// Powering the computer off: the program supplies the real one, tests always a stand-in.
class SistemKapatma {
public:
    virtual ~SistemKapatma() = default;
    // Obtains the right to power off (false without it), requests a forced power-off (false when
    // refused), then starts the system's shut-down command with the comment "ZuzorAzuvir Kapatti ".
    // The flags are those of the original call (12: power off, forced).
    virtual bool BilgisayariKapat(int bayraklar) = 0;
};
