// Status, prompts and the text pane called from another thread: carried out on the interface
// thread in the order of the calls, the prompts and the pane's text answered back.
#include "AppTestSupport.h"
#include "app/InterfaceThread.h"
#include "support/Recorders.h"

#include <QTest>
#include <atomic>
#include <thread>

namespace {

// Each call the targets receive, with whether it came on the interface thread.
struct Log {
    std::thread::id interfaceThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    bool elsewhere = false;
    void Add(const std::string& call) {
        calls.push_back(call);
        elsewhere = elsewhere || std::this_thread::get_id() != interfaceThread;
    }
};

struct LoggedStatus : IStatusSink {
    Log& log;
    explicit LoggedStatus(Log& l) : log(l) {}
    void SetProgress(int position, int range) override {
        log.Add("progress " + std::to_string(position) + " " + std::to_string(range));
    }
    void SetMessageText(const std::string& text, int) override { log.Add("message " + text); }
};

struct LoggedPrompts : ScriptedPrompts {
    Log& log;
    explicit LoggedPrompts(Log& l) : log(l) {}
    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons,
                             MessageIcon icon) override {
        log.Add("box " + text);
        return ScriptedPrompts::MessageBox(text, buttons, icon);
    }
    std::optional<std::string> InputText(const std::string& initial) override {
        log.Add("input " + initial);
        return ScriptedPrompts::InputText(initial);
    }
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override {
        log.Add("save " + request.title);
        return ScriptedPrompts::SaveFileName(request);
    }
};

struct LoggedPane : RecordingTextPane {
    Log& log;
    explicit LoggedPane(Log& l) : log(l) {}
    void AppendText(const std::string& t) override {
        log.Add("append " + t);
        RecordingTextPane::AppendText(t);
    }
    std::string WholeText() const override {
        log.Add("whole text");
        return RecordingTextPane::WholeText();
    }
};

struct Targets {
    Log log;
    LoggedStatus status{log};
    LoggedPrompts prompts{log};
    LoggedPane pane{log};
    InterfaceThreadStatus threadStatus{status};
    InterfaceThreadPrompts threadPrompts{prompts};
    InterfaceThreadTextPane threadPane{pane};
};

TEST(InterfaceThread, CallsFromAnotherThreadRunHereInTheirOrderAndPromptsAnswerBack) {
    Targets t;
    t.prompts.answers = {MessageAnswer::No};
    t.prompts.inputs = {std::string("7")};
    t.prompts.fileNames = {std::string("/tmp/out.csv")};
    struct Answers {
        MessageAnswer box = MessageAnswer::Ok;
        std::optional<std::string> input, file;
        std::string text;
    } answers;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        t.threadStatus.SetProgress(0, 100);
        t.threadStatus.SetMessageText("Connecting...");
        answers.box = t.threadPrompts.MessageBox("Go on?", MessageButtons::YesNo);
        t.threadPane.AppendText("page\n");
        // Asked after the append: the pane holds it by then.
        answers.text = t.threadPane.WholeText();
        answers.input = t.threadPrompts.InputText("00");
        t.threadStatus.SetMessageText("Ready");
        FileDialogRequest request;
        request.title = "Save File As";
        answers.file = t.threadPrompts.SaveFileName(request);
        t.threadStatus.SetProgress(-1, -1);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    worker.join();
    QCoreApplication::processEvents(); // what was queued after the last answer
    EXPECT_EQ(t.log.calls,
              (std::vector<std::string>{"progress 0 100", "message Connecting...", "box Go on?",
                                        "append page\n", "whole text", "input 00", "message Ready",
                                        "save Save File As", "progress -1 -1"}));
    EXPECT_FALSE(t.log.elsewhere) << "every call ran on the interface thread";
    EXPECT_EQ(answers.box, MessageAnswer::No);
    EXPECT_EQ(answers.text, "page\r\n");
    EXPECT_EQ(answers.input, std::optional<std::string>("7"));
    EXPECT_EQ(answers.file, std::optional<std::string>("/tmp/out.csv"));
}

TEST(InterfaceThread, OnTheInterfaceThreadEachCallRunsAtOnce) {
    Targets t;
    t.threadStatus.SetMessageText("Connecting...");
    t.threadPane.AppendText("x");
    EXPECT_EQ(t.threadPane.WholeText(), "x");
    EXPECT_EQ(t.threadPrompts.MessageBox("Box"), MessageAnswer::Ok);
    EXPECT_EQ(t.log.calls, (std::vector<std::string>{"message Connecting...", "append x",
                                                     "whole text", "box Box"}));
}

} // namespace
