#pragma once
// The main program on the bus: the automation objects /Application, /Documents and
// /Documents/<id>, the client of the workbench and the external optimisation of a document that
// runs through both programs.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class QDBusServiceWatcher;
class QDBusVirtualObject;
class TSelkanDocument;
class TSelkanLockedForm;
class TSelkanMainForm;
class TSknDocForm;
class TSknDokument;

class TSelkanAutomation : public QObject {
    Q_OBJECT
public:
    TSelkanAutomation(TSelkanMainForm &Main, QDBusConnection Bus, QObject *Parent = nullptr);
    ~TSelkanAutomation() override;
    // The one the program runs with (the last one made); nullptr when there is none.
    static TSelkanAutomation *Instance();

    // Exports /Documents and the documents below it; false without a bus.
    bool Export();

    // Where vortanw is looked for (the running program's folder), where the temporary document
    // goes, and how long a started vortanw may take to appear on the bus.
    QString ProgramFolder;
    QString TempFolder;
    int NameWaitMs = 30000;

    // The external optimisation of an open document: returns once it has ended (true) or when it
    // could not start, runs already or the document was closed meanwhile (false).
    bool StartOptimization(TSknDokument &Dok);

    // The members behind the bus objects; "" or the German refusal.
    QString SaveOptimization(uint64_t Id);
    QString AbortOptimization(uint64_t Id);
    void Quit();
    void Close();
    void BringToFront();

    bool VortanConnected() const { return FVortanConnected; }
    // Unique bus name of the current owner of org.bvk.Vortanw; "" for none.
    QString VortanOwner() const;
    bool CallerIsVortan(const QDBusMessage &Call) const;
    QDBusConnection Bus() const { return FBus; }
    TSelkanMainForm *MainForm() const { return FMain; }
    QString DocumentPath(const TSelkanDocument *Entry) const;
    // The lock window of the document's running start, nullptr when there is none.
    TSelkanLockedForm *LockedForm(uint64_t Id) const;

    // The German text of a failed call of the workbench.
    static QString ErrorText(const QDBusMessage &Reply);

signals:
    // Something a wait of the start may be waiting for has happened.
    void StateChanged();

private:
    void WaitUntil(const std::function<bool()> &Done);
    bool ConnectVortan(QString &Error, const std::function<bool()> &Gone);
    void CallVortan(const QString &Member, int Timeout, std::function<void(const QDBusMessage &)> Done);
    bool LockedFormCloseQuery(uint64_t Id);
    void CloseLockedForm(uint64_t Id);
    void OwnerChanged(const QString &OldOwner, const QString &NewOwner);
    void VortanGone();

    QPointer<TSelkanMainForm> FMain;
    QDBusConnection FBus;
    QDBusVirtualObject *FDocumentsObject = nullptr;
    bool FExported = false;
    QDBusServiceWatcher *FWatcher = nullptr;
    bool FVortanConnected = false;
    bool FEnding = false;
    std::map<uint64_t, QPointer<TSelkanLockedForm>> FLocks;
};

// org.bvk.Selkanw.ISelkanApplication on the application object /Application.
class TAutoSelkanApplication : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bvk.Selkanw.ISelkanApplication")
public:
    // Attach before the application object is exported; the members answer with an error until
    // SetAutomation has been called.
    TAutoSelkanApplication(QObject *ApplicationObject, QDBusConnection Bus);
    void SetAutomation(TSelkanAutomation *A) { FAuto = A; }

public slots:
    void Close(const QDBusMessage &Call);
    void BringToFront(const QDBusMessage &Call);
    QDBusObjectPath Documents(const QDBusMessage &Call);
    void SelkanDocumentLoadFromFile(const QString &FileName, const QDBusMessage &Call);
    void Quit(const QDBusMessage &Call);

private:
    // The automation when the call is admitted; else the error is sent and nullptr returned.
    TSelkanAutomation *Admit(const QDBusMessage &Call);

    QPointer<TSelkanAutomation> FAuto;
    QDBusConnection FBus;
};

// "Optimierungsmodul starten..." of the document: the external optimisation of the current
// automation (nothing without one).
void OptimierungStarten(TSknDocForm &F);
