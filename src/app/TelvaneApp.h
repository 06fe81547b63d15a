// CTelvaneApp: start-up; owns the options, the settings store, the phone binding and the window.
#pragma once

#include "app/InterfaceThread.h"
#include "app/MainFrame.h"
#include "app/QtPrompts.h"
#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "platform/SerialDevices.h"
#include "platform/SettingsStore.h"
#include "settings/ProgramOptions.h"
#include "views/TelvaneDoc.h"

#include <QStringList>
#include <memory>

class CTelvaneApp {
public:
    // The binding defaults to the real library.
    explicit CTelvaneApp(std::unique_ptr<PhoneBinding> binding = std::make_unique<GammuBinding>());
    ~CTelvaneApp();
    CTelvaneApp(const CTelvaneApp&) = delete;
    CTelvaneApp& operator=(const CTelvaneApp&) = delete;

    // After the QApplication: UTF-8 under a plain C locale, the options, then the window, then
    // the document named by arguments[1] when there is one. False ends the program.
    bool InitInstance(const QStringList& arguments);

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    ProgramOptions& Options() { return m_options; }
    PhoneConnection& Link() { return m_link; }
    FileSettingsStore& Store() { return m_store; }
    CTelvaneDoc& Document() { return m_doc; }

private:
    void OnAppAbout();
    void OnSaveOptions();

    FileSettingsStore m_store;
    SystemDeviceProbe m_probe;
    ProgramOptions m_options;
    QtPrompts m_prompts;
    // What the link and the window prompt through, the phone worker included.
    InterfaceThreadPrompts m_threadPrompts{m_prompts};
    std::unique_ptr<PhoneBinding> m_binding;
    PhoneConnection m_link;
    CTelvaneDoc m_doc;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
