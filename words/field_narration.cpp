#include "field_narration.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A signed share as a whole percentage: "-33 %", "67 %".
std::string Percent(double share)
{
    // A field far beyond the first pulse's (a run about to fail) is told as
    // the largest share, not rounded out of a long's range.
    constexpr double Largest = 1e9;
    const long percent = std::lround(std::clamp(share, -Largest, Largest) * 100);
    return std::to_string(percent == 0 ? 0 : percent) + " %";
}

// Hundredths of a unit with a decimal comma, as Czech writes them; no
// decimals where there are none.
std::string Hundredths(long hundredths)
{
    std::string text = std::to_string(hundredths / 100);
    const long rest = hundredths % 100;
    if (rest == 0)
        return text;
    return text + "," + (rest % 10 == 0 ? std::to_string(rest / 10) : (rest < 10 ? "0" : "") + std::to_string(rest));
}

// Where a cell lies, in mm, exactly (faces) or to the millimetre (pulses).
std::string CellPlace(int cell) { return Hundredths(std::lround(CellMillimetres(cell) * 100)); }
std::string NearMillimetre(int cell) { return std::to_string(std::lround(CellMillimetres(cell))); }

std::string Number(double value)
{
    return Hundredths(std::lround(value * 100));
}

std::string SlabSpan(const SimulationState& state)
{
    return "od " + CellPlace(SlabStart) + " do " + CellPlace(state.SlabEnd) + " mm";
}

const char* ZoneWords(Zone zone)
{
    switch (zone) {
    case Zone::InFront: return "pred deskou";
    case Zone::Inside: return "v desce";
    default: return "za deskou";
    }
}

// "<the pulse> left", with the verb in the pulse's gender.
const char* PulseLeft(Role role)
{
    switch (role) {
    case Role::SentLeft: return "Puls vyslany doleva opustil";
    case Role::SentRight: return "Puls vyslany doprava opustil";
    case Role::Reflected: return "Odrazeny puls opustil";
    case Role::Transmitted: return "Puls, ktery prosel deskou, opustil";
    case Role::Echo: return "Ozvena z desky opustila";
    default: return "Puls opustil";
    }
}

// "1 puls", "2 pulsy", "5 pulsu".
std::string PulseCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " puls" : count < 5 ? " pulsy" : " pulsu");
}

// A part of a split: its share, or why none is given.
std::string PartWords(const SplitPart& part, const std::string& went, const std::string& absent, const char* mixed)
{
    if (!part.Present)
        return absent;
    if (!part.Clean)
        return std::string(mixed) + " ma kladnou i zapornou pulku, jeho podil nelze poctive udat";
    std::string words = went + " " + Percent(part.Share);
    if (std::fabs(part.SecondShare) >= FieldNarration::NotableShare)
        words += " a pak " + Percent(part.SecondShare);
    return words;
}

std::string BackWords(const SplitPart& part, bool intoSlab)
{
    return PartWords(part, intoSlab ? "zpet do desky se odrazilo" : "odrazilo se", "nic znatelneho se neodrazilo",
                     "odrazeny puls");
}

// `went` says where to: "do desky proslo", "ven proslo", "za desku proslo".
std::string ThroughWords(const SplitPart& part, const std::string& went)
{
    return PartWords(part, went, went.substr(0, went.size() - std::string("proslo").size()) + "nic znatelneho neproslo",
                     "prosly puls");
}

std::string MetSentence(const FieldEvent& event, const SimulationState& state)
{
    switch (event.Where) {
    case EventPlace::Slab:
        return "Puls prosel deskou " + SlabSpan(state) +
               ". Deska je tenci nez puls, odrazy od jejich stran se prekryvaji: " + BackWords(event.Back, false) +
               ", " + ThroughWords(event.Through, "za desku proslo") + ".";
    case EventPlace::FrontFace:
        if (event.FromInside)
            return "Puls se vratil k predni strane desky na " + CellPlace(SlabStart) + " mm: " +
                   ThroughWords(event.Through, "ven proslo") + ", " + BackWords(event.Back, true) + ".";
        return "Puls narazil na desku na " + CellPlace(SlabStart) + " mm: " + BackWords(event.Back, false) + ", " +
               ThroughWords(event.Through, "do desky proslo") + ".";
    default:
        if (event.FromInside)
            return "Puls dosel k zadni strane desky na " + CellPlace(state.SlabEnd) + " mm: " +
                   ThroughWords(event.Through, "ven proslo") + ", " + BackWords(event.Back, true) + ".";
        return "Puls narazil na zadni stranu desky na " + CellPlace(state.SlabEnd) + " mm: " +
               BackWords(event.Back, false) + ", " + ThroughWords(event.Through, "do desky proslo") + ".";
    }
}

bool Notable(const std::optional<double>& share)
{
    return !share || std::fabs(*share) >= FieldNarration::NotableShare;
}

}  // namespace

void FieldNarration::RunStarted(const SimulationState& state)
{
    RunSteps.push_back(0);
    Watcher.SlabChanged(state);
    Untaken.push_back({Sentence::Kind::Slab, "Deska " + SlabSpan(state) + ": epsilon er " + Number(state.EpsR) + ", vodivost " +
                      Number(static_cast<double>(state.Sigma)) + " S/m, sila " +
                      Hundredths(state.SlabTenths * 10L) + " mm."});
    Measure(state);
}

void FieldNarration::StepTaken(const SimulationState& state)
{
    ++Steps;
    if (!RunSteps.empty())
        ++RunSteps.back();
    if (Steps % MeasureEverySteps == 0)
        Measure(state);
}

void FieldNarration::RunEnded(const SimulationState& state)
{
    Measure(state);
    const long long steps = RunSteps.empty() ? 0 : RunSteps.back();
    if (!RunSteps.empty())
        RunSteps.pop_back();
    const double left = Watcher.ShareOf(LargestField(state, SlabStart, state.SlabEnd));
    std::string end = "Konec behu po " + std::to_string(steps) + " krocich.";
    // A field beyond all bounds ended the run with an error, which says the rest.
    if (std::isfinite(left))
        end += left >= FieldEvents::FloorShare ? " V desce zbyva pole nejvyse " + Percent(left) + " prvniho pulsu."
                                               : std::string(" V desce nezbylo zadne znatelne pole.");
    Untaken.push_back({Sentence::Kind::RunEnded, std::move(end)});
}

std::vector<Sentence> FieldNarration::TakeAnnouncements()
{
    return std::exchange(Untaken, {});
}

void FieldNarration::Measure(const SimulationState& state)
{
    for (const FieldEvent& event : Watcher.Measure(state, Steps)) {
        Noticed.push_back(event);
        Tell(event, state);
    }
    Slab = MeasuredSlab{state.SlabEnd, state.EpsR, static_cast<double>(state.Sigma)};
    DescriptionStale = true;
}

const std::string& FieldNarration::Description() const
{
    if (DescriptionStale)
        Describe();
    return Described;
}

void FieldNarration::Tell(const FieldEvent& event, const SimulationState& state)
{
    switch (event.What) {
    case FieldEvent::Kind::Launched:
        Untaken.push_back({Sentence::Kind::Launched, "Zdroj na " + CellPlace(SourceCell) +
                                                         " mm vyslal dva pulsy, jeden doprava k desce, druhy doleva."});
        break;
    case FieldEvent::Kind::LeftGrid:
        if (Notable(event.Incoming))
            Untaken.push_back({Sentence::Kind::LeftGrid,
                               PulseLeft(event.Of) + std::string(event.Where == EventPlace::LeftEnd
                                                                     ? " mrizku na levem konci."
                                                                     : " mrizku na pravem konci.")});
        break;
    case FieldEvent::Kind::Met:
        if (!Notable(event.Incoming))
            break;
        if (event.Entered && event.Incoming && std::fabs(*event.Incoming) < 0.9 * std::fabs(*event.Entered))
            Untaken.push_back({Sentence::Kind::Weakened, "Cestou deskou puls zeslabl z " + Percent(*event.Entered) +
                                                             " na " + Percent(*event.Incoming) + "."});
        Untaken.push_back({Sentence::Kind::Split, MetSentence(event, state)});
        break;
    case FieldEvent::Kind::Faded:
        Untaken.push_back({Sentence::Kind::Faded, "Puls, ktery vesel do desky s " +
                                                      Percent(event.Entered.value_or(0)) + ", v ni zeslabl pod " +
                                                      Percent(FieldEvents::FloorShare) + " a zanikl."});
        break;
    case FieldEvent::Kind::Calm:
        Untaken.push_back({Sentence::Kind::Calm, "Na mrizce uz neni zadny puls, pole utichlo."});
        break;
    }
}

void FieldNarration::Describe() const
{
    DescriptionStale = false;
    Described = "Deska od " + CellPlace(SlabStart) + " do " + CellPlace(Slab->End) + " mm, epsilon er " +
                Number(Slab->EpsR) + ", vodivost " + Number(Slab->Sigma) + " S/m. ";
    std::vector<Pulse> pulses = Watcher.Pulses();
    if (pulses.empty()) {
        Described += "Na mrizce neni zadny puls.";
        return;
    }
    if (!Watcher.FirstPulsePeak()) {
        Described += "Zdroj na " + CellPlace(SourceCell) + " mm vysila pulsy.";
        return;
    }
    // The largest few, told from the left.
    constexpr std::size_t MostTold = 3;
    const std::size_t all = pulses.size();
    std::stable_sort(pulses.begin(), pulses.end(),
                     [](const Pulse& a, const Pulse& b) { return std::fabs(a.Peak) > std::fabs(b.Peak); });
    pulses.resize(std::min(all, MostTold));
    std::sort(pulses.begin(), pulses.end(), [](const Pulse& a, const Pulse& b) { return a.FirstCell < b.FirstCell; });
    Described += std::string(all == 1 ? "Na mrizce je " : all < 5 ? "Na mrizce jsou " : "Na mrizce je ") +
                 PulseCount(all) + ": ";
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        const Pulse& pulse = pulses[i];
        Described += (i ? "; " : "") +
                     (pulse.Clean() ? Percent(Watcher.ShareOf(pulse.Peak)) : std::string("puls s kladnou i zapornou casti")) +
                     " na " + NearMillimetre(pulse.PeakCell) + " mm " + ZoneWords(ZoneOf(Slab->End, pulse.PeakCell)) +
                     ", jde " + (pulse.Direction == Travel::Right ? "doprava" : "doleva");
    }
    Described += all > pulses.size() ? "; dalsi jsou mensi." : ".";
}
