#pragma once
// An INI file read and written the Windows way: each write opens the file, changes one key and
// closes it again, keeping every other section and key. Names compare case-insensitively.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return path_; }
    // Raises with the file named when the file cannot be written, or when the section, key or value
    // holds a control character (a line break would add lines of its own).
    void writeString(const QString &section, const QString &key, const QString &value) const;
    void writeInteger(const QString &section, const QString &key, int value) const;
    // The value, or the default when the file or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // The default also when the value is not a decimal integer.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Every key of the section with its value, in file order.
    QList<std::pair<QString, QString>> readSection(const QString &section) const;
    // Removes these keys of the section in one write; nothing is written when none is there.
    void removeKeys(const QString &section, const QStringList &keys) const;

private:
    void yaz(const QStringList &liste) const; // the whole file, replaced at once
    QString path_;
};

// ".\ZuzorAzuvir.ini": the state file in the working directory.
IniFile durumDosyasi();
