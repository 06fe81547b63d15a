// Start-up in its order: the character type, options, frame with its views, the optional document
// file, then showing.
#include "app/TelvaneApp.h"

#include "app/AboutDialog.h"
#include "phone/ConnectionDiagnostics.h"
#include "platform/Utf8Text.h"
#include "settings/OptionsPersistence.h"

CTelvaneApp::CTelvaneApp(std::unique_ptr<PhoneBinding> binding)
    : m_store(FileSettingsStore::DefaultPath()), m_binding(std::move(binding)),
      m_link(*m_binding, m_options, m_threadPrompts) {
    // The window's user changes the port and the connection type in the Options dialog.
    m_link.SetDiagnostics([this](GSM_Error error, const PhoneConfig& config) {
        const std::string diagnosis = DiagnoseConnection(error, config, m_probe);
        return diagnosis.empty()
                   ? diagnosis
                   : diagnosis + " The port and the connection type are set in Tools > Options.";
    });
}

CTelvaneApp::~CTelvaneApp() = default;

bool CTelvaneApp::InitInstance(const QStringList& arguments) {
    // The QApplication has set the locale from the environment; texts of the phone need UTF-8
    // under plain C.
    UseUtf8UnderCLocale();
    if (!LoadProgramOptions(m_options, m_store, m_prompts))
        return false;

    m_pMainWnd =
        std::make_unique<CMainFrame>(FrameServices{m_doc, m_link, m_threadPrompts, m_options});
    if (!m_pMainWnd->Create()) {
        m_pMainWnd.reset();
        return false;
    }
    m_prompts.SetParent(m_pMainWnd.get());
    m_pMainWnd->Router().SetHandler(cmd::About, [this] { OnAppAbout(); });
    m_pMainWnd->Router().SetHandler(cmd::SaveOptions, [this] { OnSaveOptions(); });
    m_pMainWnd->Router().Refresh();

    if (arguments.size() > 1) {
        const std::string path = arguments.at(1).toLocal8Bit().toStdString();
        std::string reason;
        if (!m_doc.OpenDocument(path, &reason)) {
            m_prompts.MessageBox("Cannot open the document " + path + ".\n" + reason,
                                 MessageButtons::Ok, MessageIcon::Warning);
            m_pMainWnd.reset();
            return false;
        }
        m_pMainWnd->SetDocumentPath(path);
    }

    m_pMainWnd->RestoreWindowState(m_store);
    m_pMainWnd->show();
    m_pMainWnd->repaint();
    return true;
}

void CTelvaneApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd.get());
    about.exec();
}

void CTelvaneApp::OnSaveOptions() {
    SaveProgramOptions(m_options, m_store, m_prompts);
}
