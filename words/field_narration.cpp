/*
 * Turns what the field watcher notices into sentences, and keeps a description of the field as
 * last measured. RunStarted, StepTaken and RunEnded bring in the state; whenever a measurement is
 * due they go through Measure, which records the new events, passes them to Tell and marks the
 * description out of date. Sentences gather in Untaken until TakeAnnouncements hands them over,
 * while the description is only written when someone asks for it. RunStarted has to come before
 * the steps and the end of its run, since it opens the counter they use.
 */
#include "field_narration.h"

#include "numbers.h"
#include "translation.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Every sentence is one message of the catalogues with named placeholders
// ({place}, {share}), so that a translator sees it whole and may reorder it;
// a split's sentence takes its two parts as clauses, each a message of its
// own in the context of where the pulse went.

namespace {

// Where a cell lies, in mm, exactly (faces) or to the millimetre (pulses).
std::string CellPlace(int cell) { return Hundredths(std::lround(CellMillimetres(cell) * 100)); }
// A cell is 0.05 mm wide, so cell 201 lies at 10.05 mm: this gives 10, where CellPlace passes on
// 1005 hundredths.
std::string NearMillimetre(int cell) { return WholeNumber(std::lround(CellMillimetres(cell))); }

// Keeps two decimals, halves rounded away from zero: 2.25 is passed on as 225 hundredths, and
// anything nearer to zero than 0.005 as 0.
std::string Number(double value)
{
    return Hundredths(std::lround(value * 100));
}

// "<the pulse> left the grid at <the end>."
const char* PulseLeft(Role role, EventPlace end)
{
    // Any place other than LeftEnd reads as the right end, so this must only be given the place of
    // a LeftGrid event.
    const bool left = end == EventPlace::LeftEnd;
    switch (role) {
    case Role::SentLeft:
        return left ? Tr("Puls vyslany doleva opustil mrizku na levem konci.")
                    : Tr("Puls vyslany doleva opustil mrizku na pravem konci.");
    case Role::SentRight:
        return left ? Tr("Puls vyslany doprava opustil mrizku na levem konci.")
                    : Tr("Puls vyslany doprava opustil mrizku na pravem konci.");
    case Role::Reflected:
        return left ? Tr("Odrazeny puls opustil mrizku na levem konci.")
                    : Tr("Odrazeny puls opustil mrizku na pravem konci.");
    case Role::Transmitted:
        return left ? Tr("Puls, ktery prosel deskou, opustil mrizku na levem konci.")
                    : Tr("Puls, ktery prosel deskou, opustil mrizku na pravem konci.");
    case Role::Echo:
        return left ? Tr("Ozvena z desky opustila mrizku na levem konci.")
                    : Tr("Ozvena z desky opustila mrizku na pravem konci.");
    // Role::Unknown comes here and gets a sentence that claims nothing about where the pulse came
    // from.
    default:
        return left ? Tr("Puls opustil mrizku na levem konci.") : Tr("Puls opustil mrizku na pravem konci.");
    }
}

// Where a part of a split went, which its clause names.
enum class Went {
    // The order matters: PartClause uses the enumerator's number as the index of its row of
    // clauses, so a value added or moved here needs its row added or moved there.
    BackOutside,   // reflected by the slab from outside
    BackInside,    // reflected back into the slab
    IntoSlab,      // through a face into the slab
    OutOfSlab,     // through a face out of the slab
    BeyondSlab,    // through a thin slab, to its far side
};

// The clause of a part of a split: its share (and a second pulse's), or why
// none is given.
std::string PartClause(const SplitPart& part, Went went)
{
    // One row of wordings for one way a part can go: a single share, two shares, nothing above the
    // floor, and a pulse of both signs. Whole clauses are kept for each way, because the wording
    // changes with it and not just the figure.
    struct Clauses {
        const char *Share, *ShareThenSecond, *Nothing, *Mixed;
    };
    // Looked up when told: the language may have changed since.
    const Clauses clauses[] = {
        {TrIn("reflected outside the slab", "odrazilo se {share}"),
         TrIn("reflected outside the slab", "odrazilo se {share} a pak {second}"),
         TrIn("reflected outside the slab", "nic znatelneho se neodrazilo"),
         TrIn("reflected outside the slab", "odrazeny puls ma kladnou i zapornou pulku, jeho podil nelze poctive udat")},
        {TrIn("reflected back into the slab", "zpet do desky se odrazilo {share}"),
         TrIn("reflected back into the slab", "zpet do desky se odrazilo {share} a pak {second}"),
         TrIn("reflected back into the slab", "nic znatelneho se neodrazilo"),
         TrIn("reflected back into the slab",
              "odrazeny puls ma kladnou i zapornou pulku, jeho podil nelze poctive udat")},
        {TrIn("transmitted into the slab", "do desky proslo {share}"),
         TrIn("transmitted into the slab", "do desky proslo {share} a pak {second}"),
         TrIn("transmitted into the slab", "do desky nic znatelneho neproslo"),
         TrIn("transmitted into the slab", "prosly puls ma kladnou i zapornou pulku, jeho podil nelze poctive udat")},
        {TrIn("transmitted out of the slab", "ven proslo {share}"),
         TrIn("transmitted out of the slab", "ven proslo {share} a pak {second}"),
         TrIn("transmitted out of the slab", "ven nic znatelneho neproslo"),
         TrIn("transmitted out of the slab", "prosly puls ma kladnou i zapornou pulku, jeho podil nelze poctive udat")},
        {TrIn("transmitted beyond the slab", "za desku proslo {share}"),
         TrIn("transmitted beyond the slab", "za desku proslo {share} a pak {second}"),
         TrIn("transmitted beyond the slab", "za desku nic znatelneho neproslo"),
         TrIn("transmitted beyond the slab", "prosly puls ma kladnou i zapornou pulku, jeho podil nelze poctive udat")},
    };
    const Clauses& of = clauses[static_cast<int>(went)];
    // Asked before Clean, because a part that is absent has Clean false as well and would be told
    // as a pulse of both signs.
    if (!part.Present)
        return of.Nothing;
    if (!part.Clean)
        return of.Mixed;
    // Shares are signed, so the size is what counts. With NotableShare at 0.1, a second share of
    // -0.12 is told after the first; one of 0.04, or the 0 that stands for no second pulse, leaves
    // the first alone.
    if (std::fabs(part.SecondShare) >= FieldNarration::NotableShare)
        return Fill(of.ShareThenSecond, {{"share", Percent(part.Share)}, {"second", Percent(part.SecondShare)}});
    return Fill(of.Share, {{"share", Percent(part.Share)}});
}

// Picks the sentence by the place of the meeting and the side the pulse came from, then fills in
// the clauses of both parts. Coming from outside, the reflected part is told first; from inside a
// face, the part that got out is.
std::string MetSentence(const FieldEvent& event, const SimulationState& state)
{
    // The part sent back stays on the side the pulse came from, so this choice holds for both
    // faces alike.
    const std::string reflected = PartClause(event.Back, event.FromInside ? Went::BackInside : Went::BackOutside);
    switch (event.Where) {
    case EventPlace::Slab:
        return Fill(Tr("Puls prosel deskou od {from} do {to} mm. Deska je tenci nez puls, odrazy od jejich stran se "
                       "prekryvaji: {reflected}, {transmitted}."),
                    {{"from", CellPlace(SlabStart)},
                     {"to", CellPlace(state.SlabEnd)},
                     {"reflected", reflected},
                     {"transmitted", PartClause(event.Through, Went::BeyondSlab)}});
    case EventPlace::FrontFace:
        // A pulse at the front face from inside has already crossed the slab and been sent back,
        // so its sentence speaks of a return, not of an arrival.
        if (event.FromInside)
            return Fill(Tr("Puls se vratil k predni strane desky na {place} mm: {transmitted}, {reflected}."),
                        {{"place", CellPlace(SlabStart)},
                         {"transmitted", PartClause(event.Through, Went::OutOfSlab)},
                         {"reflected", reflected}});
        return Fill(Tr("Puls narazil na desku na {place} mm: {reflected}, {transmitted}."),
                    {{"place", CellPlace(SlabStart)},
                     {"reflected", reflected},
                     {"transmitted", PartClause(event.Through, Went::IntoSlab)}});
    // Serves the back face. Its place comes from the state, as the slab's end varies with the run
    // while SlabStart is the same for all.
    default:
        if (event.FromInside)
            return Fill(Tr("Puls dosel k zadni strane desky na {place} mm: {transmitted}, {reflected}."),
                        {{"place", CellPlace(state.SlabEnd)},
                         {"transmitted", PartClause(event.Through, Went::OutOfSlab)},
                         {"reflected", reflected}});
        return Fill(Tr("Puls narazil na zadni stranu desky na {place} mm: {reflected}, {transmitted}."),
                    {{"place", CellPlace(state.SlabEnd)},
                     {"reflected", reflected},
                     {"transmitted", PartClause(event.Through, Went::IntoSlab)}});
    }
}

// A share that is not known counts as notable, so that an event is told rather than dropped for
// want of a figure. Otherwise the size decides, whatever the sign: -0.1 passes, 0.09 does not.
bool Notable(const std::optional<double>& share)
{
    return !share || std::fabs(*share) >= FieldNarration::NotableShare;
}

// A pulse of the description: its share (or why none), place, side of the
// slab and way.
std::string PulseWords(const Pulse& pulse, const FieldEvents& watcher, int slabEnd)
{
    // The slab's end is a parameter, not read from a state: the description is written after the
    // measurement, from the slab stored then.
    const bool right = pulse.Direction == Travel::Right;
    const char* words = nullptr;
    switch (ZoneOf(slabEnd, pulse.PeakCell)) {
    case Zone::InFront:
        words = right ? Tr("{share} na {place} mm pred deskou, jde doprava")
                      : Tr("{share} na {place} mm pred deskou, jde doleva");
        break;
    case Zone::Inside:
        words = right ? Tr("{share} na {place} mm v desce, jde doprava") : Tr("{share} na {place} mm v desce, jde doleva");
        break;
    default:
        words = right ? Tr("{share} na {place} mm za deskou, jde doprava")
                      : Tr("{share} na {place} mm za deskou, jde doleva");
        break;
    }
    // The peak of a pulse with two strong signs is no honest figure, so words take the place of
    // the percentage in the same sentence.
    return Fill(words, {{"share", pulse.Clean() ? Percent(watcher.ShareOf(pulse.Peak))
                                                : std::string(Tr("puls s kladnou i zapornou casti"))},
                        {"place", NearMillimetre(pulse.PeakCell)}});
}

}  // namespace

void FieldNarration::RunStarted(const SimulationState& state)
{
    // Runs may be nested: each gets its own counter, and the steps go to the last one.
    RunSteps.push_back(0);
    // The watcher must know the new faces before Measure looks at them. The slab's sentence is
    // also queued before measuring, so that it precedes any event found there.
    Watcher.SlabChanged(state);
    Untaken.push_back({Sentence::Kind::Slab,
                       Fill(Tr("Deska od {from} do {to} mm: epsilon er {epsr}, vodivost {sigma} S/m, sila {thickness} mm."),
                            {{"from", CellPlace(SlabStart)},
                             {"to", CellPlace(state.SlabEnd)},
                             {"epsr", Number(state.EpsR)},
                             {"sigma", Number(static_cast<double>(state.Sigma))},
                             {"thickness", Hundredths(state.SlabTenths * 10L)}})});
    Measure(state);
}

void FieldNarration::StepTaken(const SimulationState& state)
{
    // Steps runs on across runs and sets the rhythm of measuring. After a run of 120 steps,
    // measured at 50, 100 and its end, the next periodic measurement falls at step 150, the 30th
    // of the following run.
    ++Steps;
    if (!RunSteps.empty())
        ++RunSteps.back();
    if (Steps % MeasureEverySteps == 0)
        Measure(state);
}

void FieldNarration::RunEnded(const SimulationState& state)
{
    // Catches what happened since the last periodic measurement, and puts its sentences ahead of
    // the one about the end.
    Measure(state);
    const long long steps = RunSteps.empty() ? 0 : RunSteps.back();
    // The outer run, if there is one, goes on with its own count; the steps of the inner run are
    // not added to it.
    if (!RunSteps.empty())
        RunSteps.pop_back();
    const double left = Watcher.ShareOf(LargestField(state, SlabStart, state.SlabEnd));
    std::string end = Fill(TrCount("Konec behu po {steps} krocich.", "Konec behu po {steps} krocich.", steps),
                           {{"steps", WholeNumber(steps)}});
    // A field beyond all bounds ended the run with an error, which says the rest.
    if (std::isfinite(left)) {
        end += ' ';
        // The same floor as for pulses: a largest field of 0.05 of the first peak is told as a
        // share, one of 0.015 as nothing noticeable.
        end += left >= FieldEvents::FloorShare
                   ? Fill(Tr("V desce zbyva pole nejvyse {share} prvniho pulsu."), {{"share", Percent(left)}})
                   : std::string(Tr("V desce nezbylo zadne znatelne pole."));
    }
    Untaken.push_back({Sentence::Kind::RunEnded, std::move(end)});
}

std::vector<Sentence> FieldNarration::TakeAnnouncements()
{
    // Leaves the list empty, so each sentence is handed out once.
    return std::exchange(Untaken, {});
}

void FieldNarration::Measure(const SimulationState& state)
{
    // Events are kept in Noticed even when Tell finds them too small for a sentence.
    for (const FieldEvent& event : Watcher.Measure(state, Steps)) {
        Noticed.push_back(event);
        Tell(event, state);
    }
    // Stored with the measurement so that a later Describe speaks of the slab these pulses were
    // seen with.
    Slab = MeasuredSlab{state.SlabEnd, state.EpsR, static_cast<double>(state.Sigma)};
    DescriptionStale = true;
}

const std::string& FieldNarration::Description() const
{
    // Not stale before the first measurement, so the empty text is returned and Describe never
    // reads a Slab that is not set. The reference stays the same but its text is rewritten after
    // later measurements: copy it to keep it.
    if (DescriptionStale)
        Describe();
    return Described;
}

void FieldNarration::Tell(const FieldEvent& event, const SimulationState& state)
{
    switch (event.What) {
    case FieldEvent::Kind::Launched:
        Untaken.push_back({Sentence::Kind::Launched,
                           Fill(Tr("Zdroj na {place} mm vyslal dva pulsy, jeden doprava k desce, druhy doleva."),
                                {{"place", CellPlace(SourceCell)}})});
        break;
    case FieldEvent::Kind::LeftGrid:
        if (Notable(event.Incoming))
            Untaken.push_back({Sentence::Kind::LeftGrid, PulseLeft(event.Of, event.Where)});
        break;
    case FieldEvent::Kind::Met:
        if (!Notable(event.Incoming))
            break;
        // Only a loss of more than a tenth is news: entered with 0.6, a pulse arriving with 0.5 is
        // below 0.54 and is told, one with 0.56 is not. It goes before the split, whose shares it
        // helps to explain.
        if (event.Entered && event.Incoming && std::fabs(*event.Incoming) < 0.9 * std::fabs(*event.Entered))
            Untaken.push_back({Sentence::Kind::Weakened,
                               Fill(Tr("Cestou deskou puls zeslabl z {from} na {to}."),
                                    {{"from", Percent(*event.Entered)}, {"to", Percent(*event.Incoming)}})});
        Untaken.push_back({Sentence::Kind::Split, MetSentence(event, state)});
        break;
    case FieldEvent::Kind::Faded:
        Untaken.push_back({Sentence::Kind::Faded,
                           Fill(Tr("Puls, ktery vesel do desky s {share}, v ni zeslabl pod {floor} a zanikl."),
                                {{"share", Percent(event.Entered.value_or(0))},
                                 {"floor", Percent(FieldEvents::FloorShare)}})});
        break;
    case FieldEvent::Kind::Calm:
        Untaken.push_back({Sentence::Kind::Calm, Tr("Na mrizce uz neni zadny puls, pole utichlo.")});
        break;
    }
}

void FieldNarration::Describe() const
{
    // Cleared first, so that the early returns below also leave a finished description behind.
    DescriptionStale = false;
    Described = Fill(Tr("Deska od {from} do {to} mm, epsilon er {epsr}, vodivost {sigma} S/m."),
                     {{"from", CellPlace(SlabStart)},
                      {"to", CellPlace(Slab->End)},
                      {"epsr", Number(Slab->EpsR)},
                      {"sigma", Number(Slab->Sigma)}});
    Described += ' ';
    std::vector<Pulse> pulses = Watcher.Pulses();
    if (pulses.empty()) {
        Described += Tr("Na mrizce neni zadny puls.");
        return;
    }
    // Without the first peak there is nothing to take shares of, so only the sending is told.
    if (!Watcher.FirstPulsePeak()) {
        Described += Fill(Tr("Zdroj na {place} mm vysila pulsy."), {{"place", CellPlace(SourceCell)}});
        return;
    }
    // The largest few, told from the left.
    constexpr std::size_t MostTold = 3;
    const std::size_t all = pulses.size();
    // Sorts a copy, as the watcher's own list must stay in order. Among equal peaks the one
    // further left stays ahead.
    std::stable_sort(pulses.begin(), pulses.end(),
                     [](const Pulse& a, const Pulse& b) { return std::fabs(a.Peak) > std::fabs(b.Peak); });
    pulses.resize(std::min(all, MostTold));
    std::sort(pulses.begin(), pulses.end(), [](const Pulse& a, const Pulse& b) { return a.FirstCell < b.FirstCell; });
    std::string told;
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        if (i)
            told += TrIn("between the pulses of a list", "; ");
        told += PulseWords(pulses[i], Watcher, Slab->End);
    }
    // The count is of all pulses, taken before the list was cut: with five on the grid, three are
    // described and the sentence says five, adding that the others are smaller.
    const long count = static_cast<long>(all);
    const char* sentence = all > pulses.size()
                               ? TrCount("Na mrizce je {count} puls: {pulses}; dalsi jsou mensi.",
                                         "Na mrizce je {count} pulsu: {pulses}; dalsi jsou mensi.", count)
                               : TrCount("Na mrizce je {count} puls: {pulses}.", "Na mrizce je {count} pulsu: {pulses}.",
                                         count);
    Described += Fill(sentence, {{"count", WholeNumber(count)}, {"pulses", told}});
}
