#pragma once
// Starting another program (the updater, the shutdown command), detached from this one.
#include <QString>
#include <QStringList>

class SurecBaslatici {
public:
    virtual ~SurecBaslatici() = default;
    // Starts the program in the folder and returns at once; false when it could not be started.
    virtual bool baslat(const QString &program, const QStringList &args, const QString &klasor) = 0;
};

class GercekSurecBaslatici : public SurecBaslatici {
public:
    bool baslat(const QString &program, const QStringList &args, const QString &klasor) override;
};
