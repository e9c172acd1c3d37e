#pragma once
// What the core shows on the main window: its status panels and the tray balloon.
#include <QString>

class Gosterge {
public:
    virtual ~Gosterge() = default;
    virtual void panelYaz(int panel, const QString &metin) = 0;
    virtual void balonGoster(const QString &metin) = 0;
};
