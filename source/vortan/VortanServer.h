#pragma once
// The workbench on the bus: its application object with the automation interface and the
// hand-over of a second start, exported at /Application under org.bvk.Vortanw.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class TVortanMainForm;
class TSingleInstance;

class TVortanServer : public QObject
{
    Q_OBJECT
public:
    TVortanServer(TVortanMainForm &Main, QDBusConnection Bus);
    ~TVortanServer() override;
    // False: a running workbench has taken Arguments; this start ends.
    bool Claim(const QStringList &Arguments);
    bool OwnsName() const;

private:
    QDBusConnection FBus;
    QObject *FApplication;
    TSingleInstance *FInstance;
};
