#pragma once
// Passwords at rest: "enc1:" + base64(nonce | ciphertext | tag), AES-256-GCM under a random key
// kept in the user's configuration folder (mode 0600), made on first use.
#include "platform/Hata.h"

#include <QString>

// A protected value that this user's key on this computer does not open: saved under another key
// or damaged. The message is the reason alone; callers say which field it was and how to set it again.
class ParolaAcilamadi : public Hata {
public:
    using Hata::Hata;
};

namespace ParolaKoruma {
inline constexpr auto Onek = "enc1:";

// The protected form of a clear value.
QString koru(const QString &acik);
// The clear value of a stored one; a value without the prefix is already clear (older files).
// Raises ParolaAcilamadi when a protected value cannot be opened (other key, damaged text), never
// garbage; a key file that cannot be used raises Hata with what to do about it.
QString coz(const QString &saklanan);
bool korunmusMu(const QString &saklanan);

// Where the key lives: $XDG_CONFIG_HOME/ZuzorAzuvir/anahtar (or ~/.config/...).
QString anahtarYolu();
}
