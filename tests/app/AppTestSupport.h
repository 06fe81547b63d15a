// Widget tests: one QApplication per test program, a private settings folder, and modal dialogs
// answered from inside their event loop.
#pragma once

#include "support/DummyPhone.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_config = std::make_unique<TempDir>();
        m_configHome = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_config->Path());
        static int argc = 1;
        static char name[] = "telvane-test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        m_app.reset();
        m_configHome.reset();
        m_config.reset();
    }

private:
    std::unique_ptr<TempDir> m_config;
    std::unique_ptr<ScopedEnv> m_configHome;
    std::unique_ptr<QApplication> m_app;
};

inline ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

// The test runs in a fresh working folder (the library's log has a state folder of its own).
struct InTempDir {
    TempDir dir;
    std::filesystem::path previous = std::filesystem::current_path();
    InTempDir() { std::filesystem::current_path(dir.Path()); }
    ~InTempDir() { std::filesystem::current_path(previous); }
    InTempDir(const InTempDir&) = delete;
    InTempDir& operator=(const InTempDir&) = delete;
};

// Runs answer on the modal dialog of class Dialog once it is open; the call that opens it follows
// the construction. Polling ends with the object.
template <typename Dialog> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog&)> answer) : m_state(std::make_shared<State>()) {
        m_state->answer = std::move(answer);
        Poll(m_state);
    }
    ~ModalAnswer() { m_state->alive = false; }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool Answered() const { return m_state->answered; }

private:
    struct State {
        std::function<void(Dialog&)> answer;
        bool answered = false;
        bool alive = true;
    };
    static void Poll(std::shared_ptr<State> state) {
        QTimer::singleShot(0, [state] {
            if (!state->alive || state->answered)
                return;
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                state->answered = true;
                state->answer(*dialog);
            } else {
                Poll(state);
            }
        });
    }
    std::shared_ptr<State> m_state;
};
