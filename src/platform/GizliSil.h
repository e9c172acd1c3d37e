#pragma once
// Wiping a secret (a password, a connection string holding one, a key) from a buffer this program
// made for it, once it has been used, so that no core dump or reused heap block carries it on.
#include <QByteArray>
#include <QString>

// Empties the value, its bytes overwritten with zeros first when the buffer is this value's alone
// (the zeroed buffer stays with the value until it is destroyed). A buffer shared with another
// owner, or a constant, is only let go: its bytes are that owner's too, and detaching would copy
// the secret once more.
void gizliSil(QByteArray &bayt);
void gizliSil(QString &metin);
