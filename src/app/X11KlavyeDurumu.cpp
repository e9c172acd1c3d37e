#include "app/X11KlavyeDurumu.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QtGui/qguiapplication_platform.h>

#include <optional>

namespace {
// The few Xlib declarations used, as <X11/Xlib.h> and <X11/XKBlib.h> have them.
using Atom = unsigned long;
using XInternAtomFn = Atom (*)(void *, const char *, int);
using XkbGetNamedIndicatorFn = int (*)(void *, Atom, int *, int *, void *, int *);
using XkbGetIndicatorStateFn = int (*)(void *, unsigned int, unsigned int *);
constexpr unsigned int XkbUseCoreKbd = 0x0100;
constexpr int Success = 0;

struct Baglanti {
    void *ekran = nullptr;
    XkbGetIndicatorStateFn durumOku = nullptr;
    // Which bit of the indicator state each light is; -1: the keyboard has no such light.
    int caps = -1, num = -1, scroll = -1;
};

// Found once: the display stays Qt's for the program's life, and a keymap's lights keep their places.
const Baglanti *baglanti()
{
    static const std::optional<Baglanti> bulunan = []() -> std::optional<Baglanti> {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->display())
            return std::nullopt;
        QLibrary xlib(QStringLiteral("X11"), 6);
        const auto internAtom = reinterpret_cast<XInternAtomFn>(xlib.resolve("XInternAtom"));
        const auto adliIsik = reinterpret_cast<XkbGetNamedIndicatorFn>(xlib.resolve("XkbGetNamedIndicator"));
        Baglanti b;
        b.ekran = x11->display();
        b.durumOku = reinterpret_cast<XkbGetIndicatorStateFn>(xlib.resolve("XkbGetIndicatorState"));
        if (!internAtom || !adliIsik || !b.durumOku)
            return std::nullopt;
        // The lights by their standard names: their places differ between keymaps.
        const auto yer = [&](const char *ad) {
            const Atom atom = internAtom(b.ekran, ad, 1);
            int sira = -1;
            if (!atom || !adliIsik(b.ekran, atom, &sira, nullptr, nullptr, nullptr))
                return -1;
            return sira >= 0 && sira < 32 ? sira : -1;
        };
        b.caps = yer("Caps Lock");
        b.num = yer("Num Lock");
        b.scroll = yer("Scroll Lock");
        return b; // the library stays loaded: QLibrary unloads only on unload()
    }();
    return bulunan ? &*bulunan : nullptr;
}
} // namespace

KlavyeKilitleri X11KlavyeDurumu::kilitler() const
{
    const Baglanti *b = baglanti();
    unsigned int durum = 0;
    if (!b || b->durumOku(b->ekran, XkbUseCoreKbd, &durum) != Success)
        return {};
    const auto yanik = [durum](int sira) { return sira >= 0 && (durum & (1u << sira)) != 0; };
    return {yanik(b->caps), yanik(b->num), yanik(b->scroll)};
}
