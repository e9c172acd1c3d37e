#pragma once
// Who owns a file, as the program's checks of what others could have changed ask it.
#include <QString>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

// The account's name, or its number when it has none.
inline QString kullaniciAdi(uid_t uid)
{
    const passwd *p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

// This user, or root: nobody else.
inline bool kendiHesabi(uid_t uid)
{
    return uid == ::geteuid() || uid == 0;
}
