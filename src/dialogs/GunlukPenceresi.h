#pragma once
// A run log in a read-only window of its own: a past day's from "Geçmiş", or the working folder's
// from the tray menu. The window deletes itself when closed.
#include <QString>

class QWidget;

void gunlukPenceresiAc(const QString &baslik, const QString &metin, QWidget *parent);
