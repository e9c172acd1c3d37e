#pragma once
// An INI file read and written the Windows way: each write opens the file, changes one key and
// closes it again, keeping every other section and key. Names compare case-insensitively.
#include <QString>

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

private:
    QString path_;
};

// ".\ZuzorAzuvir.ini": the state file in the working directory.
IniFile DurumDosyasi();
