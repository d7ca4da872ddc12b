// Costs of the siteswap core: building patterns and transitions, and computing one frame's
// positions. Besides the table, the transition pairs are summed up as median and slowest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "generator/SiteSwapGenerator.h"
#include "notation/SiteSwap.h"
#include "patterns/PatternFile.h"
#include "transition/Bridge.h"
#include "transition/Transition.h"

namespace {

const std::vector<std::string> kBuiltIn = {"5",    "5r",    "55rrq555", "40", "33355500333", "5r1",
                                           "8040", "95551", "7",        "7r", "9",           "9r"};

std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

// 35 balls in three multi-digit throws.
const std::string k35Balls = "37,35,33,";

// The costliest strings the limits accept: the work grows with beats laid out times balls.
struct Large {
    const char* label;
    std::string sequence;
};
const std::vector<Large> kLarge = {
    // 999 balls (the highest throw), period 15984 beats (just under the limit).
    {"999x16 (999 balls, period 15984)", repeat("999,", 16)},
    // 4096 characters (the limit) in 1024 terms (the limit), period 15360.
    {"15qx1024 (4096 chars, 1024 terms, period 15360)", repeat("15q,", 1024)},
};

// 18 balls in 1024 throws from 2 to 34 (the most terms a siteswap may have), nearly every
// beat in a state of its own: beat i throws 18 + p(i) - i, p shuffling blocks of 17 beats.
// Other seeds and balls give other patterns of the kind (not every pair a valid one).
std::string manyStates(unsigned seed = 12, int balls = 18, int beats = 1024) {
    std::vector<int> order(static_cast<std::size_t>(beats));
    for (int i = 0; i < beats; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    for (std::size_t block = 0; block < order.size(); block += 17) {
        const std::size_t end = std::min(order.size(), block + 17);
        for (std::size_t i = end - 1; i > block; --i) {
            seed = seed * 1103515245u + 12345u;
            std::swap(order[i], order[block + (seed >> 8) % (i - block + 1)]);
        }
    }
    std::string out;
    for (int i = 0; i < beats; ++i) {
        out += std::to_string(balls + order[static_cast<std::size_t>(i)] - i) + ",";
    }
    return out;
}

// The same throws as letters behind an 'R', which names the hand the alternation gives
// anyway: a string of the mixed notation, so every bridge into it is searched with hands.
std::string manyStatesMixed(unsigned seed = 12, int balls = 18, int beats = 1024) {
    std::string out = "R";
    std::string number;
    for (const char c : manyStates(seed, balls, beats)) {
        if (c != ',') {
            number += c;
            continue;
        }
        const int v = std::stoi(number);
        const char letter = static_cast<char>('a' + v - 10);
        out += v < 10                                                      ? std::to_string(v)
               : v > 35 || letter == 'q' || letter == 'r' || letter == 'x' ? "{" + number + "}"
                                                                           : std::string(1, letter);
        number.clear();
    }
    return out;
}

std::shared_ptr<SiteSwap> make(const std::string& s) {
    auto p = SiteSwap::read(s);
    if (!p) {
        std::fprintf(stderr, "not a valid siteswap (%s): %.60s\n", p.why().c_str(), s.c_str());
        std::exit(1);
    }
    return p.value();
}

void construct(benchmark::State& state, const std::string& s) {
    make(s);
    for (auto _ : state) {
        auto p = SiteSwap::initWithSequence(s);
        benchmark::DoNotOptimize(p.get());
    }
}

void transition(benchmark::State& state, const std::string& a, const std::string& b) {
    const auto from = make(a);
    const auto to = make(b);
    for (auto _ : state) {
        auto x = Transition::initFromSiteSwap(*from, to, 0.0f);
        benchmark::DoNotOptimize(x.get());
    }
}

// The shortest bridge from a at beat 0 into b.
void bridge(benchmark::State& state, const std::string& a, const std::string& b) {
    const auto from = make(a);
    const auto to = make(b);
    for (auto _ : state) {
        Result<Bridge> found = findBridge(*from, 0, *to);
        benchmark::DoNotOptimize(found);
    }
}

// The `count` shortest bridges from a at beat 0 into b.
void bridges(benchmark::State& state, const std::string& a, const std::string& b, int32_t count) {
    const auto from = make(a);
    const auto to = make(b);
    for (auto _ : state) {
        Result<std::vector<Bridge>> found = findBridges(*from, 0, *to, count);
        benchmark::DoNotOptimize(found);
    }
}

// Every ordered pair of the built-in list at every loop beat of the first, in one run.
void bridgeAllBuiltIn(benchmark::State& state) {
    std::vector<std::shared_ptr<SiteSwap>> list;
    for (const std::string& s : kBuiltIn) {
        list.push_back(make(s));
    }
    for (auto _ : state) {
        for (const auto& a : list) {
            for (const auto& b : list) {
                for (int32_t beat = 0; beat < a->numberOfTerms(); ++beat) {
                    Result<Bridge> found = findBridge(*a, beat, *b);
                    benchmark::DoNotOptimize(found);
                }
            }
        }
    }
}

// One frame at a time, the clock stepping 2 time units as at normal speed; it runs past
// the loop's end so wrapped lookups are measured too.
void points(benchmark::State& state, const std::string& s) {
    const auto p = make(s);
    const float end = p->endLoop() + (p->endLoop() - p->startLoop());
    float t = 0.0f;
    for (auto _ : state) {
        p->computePointsAtTime(t);
        benchmark::DoNotOptimize(p->pointForBallNumber(0));
        t = t + 2.0f < end ? t + 2.0f : 0.0f;
    }
}

// Reading a hostile pattern file: the cost must grow with its length, not its square.
void readHostileFile(benchmark::State& state, const std::string& bytes,
                     patternfile::Format format) {
    for (auto _ : state) {
        const Result<patternfile::Contents> read = patternfile::read(bytes, format);
        benchmark::DoNotOptimize(read.ok());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

// The console table, then one line for the transition pairs: median and slowest.
class Reporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (name.rfind("transition/", 0) != 0 || run.error_occurred) {
                continue;
            }
            const double us = run.GetAdjustedRealTime() * unitToMicroseconds(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[name] = us;
            } else if (run.run_type == Run::RT_Iteration) {
                iterations_[name].push_back(us);
            }
        }
    }

    void Finalize() override {
        std::map<std::string, double> times = medians_;
        for (auto& [name, list] : iterations_) {
            if (!times.count(name)) {
                std::sort(list.begin(), list.end());
                times[name] = list[list.size() / 2];
            }
        }
        if (!times.empty()) {
            std::vector<std::pair<double, std::string>> sorted;
            for (const auto& [name, us] : times) {
                sorted.emplace_back(us, name);
            }
            std::sort(sorted.begin(), sorted.end());
            char line[300];
            std::snprintf(line, sizeof line,
                          "\n%zu transition pairs: median %.2f us, slowest %.2f us (%s)\n",
                          sorted.size(), sorted[sorted.size() / 2].first, sorted.back().first,
                          sorted.back().second.c_str());
            GetOutputStream() << line;
        }
        ConsoleReporter::Finalize();
    }

  private:
    static double unitToMicroseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-3;
            case benchmark::kMicrosecond:
                return 1.0;
            case benchmark::kMillisecond:
                return 1e3;
            case benchmark::kSecond:
                return 1e6;
        }
        return 1.0;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> iterations_;
};

// All seven-ball sequences of length 7, counted or with each string built.
void generate(benchmark::State& state, const GeneratorQuery& query, bool strings) {
    for (auto _ : state) {
        Result<SiteSwapGenerator> generator = SiteSwapGenerator::create(query);
        std::size_t bytes = 0;
        const int64_t n = strings ? generator->run([&bytes](const GeneratedPattern& p) {
            bytes += p.siteswap.size();
            return true;
        })
                                  : generator->count();
        benchmark::DoNotOptimize(n + static_cast<int64_t>(bytes));
        state.counters["patterns"] = static_cast<double>(n);
    }
}

void registerAll() {
    std::vector<std::pair<std::string, std::string>> patterns;
    for (const std::string& s : kBuiltIn) {
        patterns.emplace_back(s, s);
    }
    patterns.emplace_back("12,", "12,");
    patterns.emplace_back(k35Balls, k35Balls);
    for (const auto& [label, s] : patterns) {
        benchmark::RegisterBenchmark(("construct/" + label).c_str(), construct, s)
            ->Unit(benchmark::kMicrosecond);
    }
    // Patterns like those of the libraries jugglers share: pairs, multiplexes, letters.
    for (const char* s :
         {"(4,2x)*", "(6x,4)*", "(a,4)", "(6x,6x)(2x,2x)", "([44],[44])(4,0)", "([66x],2)(2,[66x])",
          "24[54]", "[54][22]2", "[32]3322", "[333]", "b1", "a3b9c", "db97531", "c", "[uurj1]"}) {
        benchmark::RegisterBenchmark((std::string("construct/") + s).c_str(), construct,
                                     std::string(s))
            ->Unit(benchmark::kMicrosecond);
    }
    // Mixed strings at the input limits: repeats nested as deep as 4096 characters allow,
    // and repeats that expand to the most throws a string may hold.
    const std::string nested = repeat("(", 1000) + "3" + repeat("^1)", 1000);
    for (const auto& [label, s] : std::vector<std::pair<std::string, std::string>>{
             {"41x(4x,3)", "41x(4x,3)"},
             {"(3,3)!33", "(3,3)!33"},
             {"1000 nested repeats", nested},
             {"((4,2x)(2x,4)^256), 1024 throws", "((4,2x)(2x,4)^256)"},
             {"((3,3)!33^256), 1024 throws", "((3,3)!33^256)"},
             {"(41x(4x,3)^256), 1024 throws", "(41x(4x,3)^256)"},
             // Near the limit of throws laid out (12288): a big multiplex beside a pair,
             // and multiplexes in a pair and in a single throw with its hand set.
             {"[4{22}{24}1](3,{26})!, 12096 throws laid out", "[4{22}{24}1](3,{26})!"},
             {"(m,[l44c])!L[m2fa], 11988 throws laid out", "(m,[l44c])!L[m2fa]"},
             // One throw a beat, near its limit of throws laid out (10240): 999 balls, 512
             // balls, 18 balls in 576 beats and 16 balls in one orbit through 608 beats
             // (seed 145 is the first whose throws make one orbit).
             {"R{999} x 8 (period 7992)", "R" + repeat("{999}", 8)},
             {"R{513} x 16 (period 8208, 513 balls)", "R" + repeat("{513}", 16)},
             {"576 mixed beats of 18 balls (period 6912)", manyStatesMixed(12, 18, 576)},
             {"608 mixed beats in one orbit of 16 balls (period 9728)",
              manyStatesMixed(145, 16, 608)}}) {
        benchmark::RegisterBenchmark(("construct/" + label).c_str(), construct, s)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Large& large : kLarge) {
        benchmark::RegisterBenchmark((std::string("construct/") + large.label).c_str(), construct,
                                     large.sequence)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string& a : kBuiltIn) {
        for (const std::string& b : kBuiltIn) {
            benchmark::RegisterBenchmark(("transition/" + a + " to " + b).c_str(), transition, a, b)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RegisterBenchmark("bridge/every built-in pair and beat", bridgeAllBuiltIn)
        ->Unit(benchmark::kMicrosecond);
    const std::string many = manyStates();
    const std::string z28 = "[" + std::string(28, 'z') + "]";
    const std::string z14Pair = "([" + std::string(14, 'z') + "],[" + std::string(14, 'z') + "])!";
    // 35 beats of 29 or 28 throws 35 high: 999 balls.
    std::string balls999;
    for (int beat = 0; beat < 35; ++beat) {
        balls999 += "[" + std::string(beat < 19 ? 29 : 28, 'z') + "]";
    }
    for (const auto& [a, b, label] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"5", "771", ""},
             {"3", "11,9,7,", ""},
             {"1", "35,", ""},
             {"2", "35,0,0,1,", ""},
             {"35,0,0,1,", "2", ""},
             {"3", "35,1,", ""},
             {"1", many, "1 to 1024 throws of 18 balls"},
             {"35,1,", many, "35,1, to 1024 throws of 18 balls"},
             {many, "35,1,", "1024 throws of 18 balls to 35,1,"},
             // Pairs, multiplexes and hands.
             {"3", "(4,2x)*", ""},
             {"(4,2x)*", "z1", ""},
             {"1", "(y,y)!", "1 to (y,y)! (33 entries)"},
             {"(y,y)!", "1", "(y,y)! to 1 (33 drops)"},
             {"3", "[zz]", "3 to [zz] (67 entries)"},
             {"1", "[zzzzzzzzzz]", "1 to [zzzzzzzzzz] (349 entries)"},
             {"[zzzzz]", "1", "[zzzzz] to 1 (174 drops)"},
             {"[zzzzzzzzzz]", "1", "[zzzzzzzzzz] to 1 (349 drops)"},
             {"([zzzzz],[zzzzz])!", "1", "([zzzzz],[zzzzz])! to 1 (349 drops)"},
             {"1", "([zzzzz],[zzzzz])!", "1 to ([zzzzz],[zzzzz])! (349 entries)"},
             {"[zzzzzzzzzz]", "(4,2x)*", "[zzzzzzzzzz] to (4,2x)* (347 drops)"},
             {"(4,2x)*", "[zzzzzzzzzz]", "(4,2x)* to [zzzzzzzzzz] (347 entries)"},
             {"(4,2x)*", manyStatesMixed(12, 18, 576), "(4,2x)* to 576 mixed beats of 18 balls"},
             {manyStatesMixed(12, 18, 576), "(4,2x)*", "576 mixed beats of 18 balls to (4,2x)*"},
             // Near the limit of 999 balls: bridges of about 500 beats.
             {z28, "1", "[28 z] to 1 (979 drops)"},
             {"1", z28, "1 to [28 z] (979 entries)"},
             {z14Pair, "1", "([14 z],[14 z])! to 1 (979 drops)"},
             {"1", z14Pair, "1 to ([14 z],[14 z])! (979 entries)"},
             {z28, "(4,2x)*", "[28 z] to (4,2x)* (977 drops)"},
             {balls999, "5", "999 balls in 35 beats to 5 (994 drops)"},
             {"1", balls999, "1 to 999 balls in 35 beats (998 entries)"},
             {balls999, manyStatesMixed(12, 18, 576),
              "999 balls in 35 beats to 576 mixed beats of 18 balls"}}) {
        benchmark::RegisterBenchmark(("bridge/" + (label.empty() ? a + " to " + b : label)).c_str(),
                                     bridge, a, b)
            ->Unit(benchmark::kMicrosecond);
    }
    // More than the first: the walk goes on through the choices of the bridge's last beats.
    for (const auto& [a, b, count] : std::vector<std::tuple<std::string, std::string, int32_t>>{
             {"[" + std::string(17, 'l') + "]", "z1", 12},
             {"[" + std::string(27, 'n') + "]", "[" + std::string(22, 'w') + "]", 8}}) {
        benchmark::RegisterBenchmark(
            ("bridges/" + std::to_string(count) + " from " + a + " to " + b).c_str(), bridges, a, b,
            count)
            ->Unit(benchmark::kMicrosecond);
    }
    using patternfile::Format;
    const std::string inLine = "<line notation=\"siteswap\">pattern=3;";
    for (const auto& [label, bytes, format] :
         std::vector<std::tuple<std::string, std::string, Format>>{
             {"Juggling Lab, 10 MB of '&' without ';'", std::string(10 << 20, '&'),
              Format::JugglingLab},
             {"Juggling Lab, 10 MB of '&' inside a line", inLine + std::string(10 << 20, '&'),
              Format::JugglingLab},
             {"Juggling Lab, 100 000 tags left open", repeat("<line a='", 100000),
              Format::JugglingLab},
             {"list file, 10 MB of '['", std::string(10 << 20, '['), Format::ListFile},
             {"plain text, 10 MB without a line break", std::string(10 << 20, '5'),
              Format::PlainText}}) {
        benchmark::RegisterBenchmark(("readFile/" + label).c_str(), readHostileFile, bytes, format)
            ->Unit(benchmark::kMillisecond);
    }
    GeneratorQuery sevens;
    sevens.balls = 7;
    sevens.period = 7;
    sevens.sequences = true;
    benchmark::RegisterBenchmark("generate/7 balls, length 7, every sequence counted", generate,
                                 sevens, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("generate/7 balls, length 7, every sequence written", generate,
                                 sevens, true)
        ->Unit(benchmark::kMillisecond);
    GeneratorQuery pairs;
    pairs.balls = 4;
    pairs.period = 8;
    pairs.maxThrow = 8;
    pairs.sync = true;
    benchmark::RegisterBenchmark("generate/pairs, 4 balls, 8 beats, up to 8", generate, pairs, true)
        ->Unit(benchmark::kMillisecond);
    for (const std::string& s :
         {std::string("5"), std::string("9r"), std::string("33355500333"), k35Balls}) {
        benchmark::RegisterBenchmark(("computePointsAtTime/" + s).c_str(), points, s)
            ->Unit(benchmark::kNanosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerAll();
    Reporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                            : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
