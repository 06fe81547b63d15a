// Front-end stand-ins for the benchmarks: a view's context that never prompts or reports.
#pragma once

#include "features/FeatureContext.h"
#include "phone/PhoneBinding.h"
#include "records/TelvaneViewData.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

struct SilentStatus : IStatusSink {
    void SetProgress(int, int) override {}
    void SetMessageText(const std::string&, int) override {}
};

struct SilentPrompts : UnattendedPrompts {
    MessageAnswer MessageBox(const std::string&, MessageButtons, MessageIcon) override {
        return MessageAnswer::Ok;
    }
};

// Everything a FeatureContext refers to; the phone is never connected.
struct BenchContext {
    GammuBinding binding;
    ProgramOptions options;
    SilentStatus status;
    SilentPrompts prompts;
    PhoneConnection link{binding, options, prompts};
    FeatureContext Context() { return FeatureContext{link, status, prompts, options, nullptr}; }
};

// The list sizes of every list benchmark, and the least real time of ten repetitions: on a shared
// machine the least is the figure that others' load disturbs least.
inline void ListSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(10);
    bench->ComputeStatistics("min", [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    });
}

// count phonebook entries as a read of "Phone Memory" leaves them.
inline void FillPhoneBook(CTelvaneViewData& data, int count) {
    data.PhoneBook("Phone Memory").clear();
    for (int i = 1; i <= count; ++i) {
        auto record = std::make_unique<CPhoneBook>();
        record->m_nLocation = i;
        record->m_strMemory = "Phone Memory";
        record->m_strName = "Contact number " + std::to_string(i);
        record->m_strNumber = "+44770090" + std::to_string(1000 + i);
        data.PhoneBook("Phone Memory").push_back(std::move(record));
    }
}

inline constexpr const char* kBenchNode = "Phone Memory";
