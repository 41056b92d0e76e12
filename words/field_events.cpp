#include "field_events.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int WatchedCells = 2;  // either side of an end or a face
// The watches in order from the left, until a thin slab's faces become one.
constexpr std::size_t FrontWatch = 1, BackWatch = 2;
// Shares within this of a known pulse's are that pulse (a pulse keeps its
// peak in free space; the absorbing ends leave a little).
constexpr double SameShare = 0.03;

FieldEvent Noticed(FieldEvent::Kind what, long long step, EventPlace where = EventPlace::Slab)
{
    FieldEvent event;
    event.What = what;
    event.Step = step;
    event.Where = where;
    return event;
}

bool Overlaps(const Pulse& pulse, int first, int last)
{
    return pulse.LastCell >= first && pulse.FirstCell <= last;
}

}  // namespace

void FieldEvents::SlabChanged(const SimulationState& state)
{
    Watches = {
        Watch(EventPlace::LeftEnd, 0, WatchedCells),
        Watch(EventPlace::FrontFace, SlabStart - WatchedCells, SlabStart + WatchedCells),
        Watch(EventPlace::BackFace, state.SlabEnd - WatchedCells, state.SlabEnd + WatchedCells),
        Watch(EventPlace::RightEnd, LastCell - WatchedCells, LastCell),
    };
    Thin = false;
    InTransit.reset();
}

double FieldEvents::ShareOf(double field) const
{
    const double scale = FirstPeak ? *FirstPeak : FoundFloor / FloorShare;
    return scale > 0 ? field / scale : 0;
}

std::vector<FieldEvent> FieldEvents::Measure(const SimulationState& state, long long step)
{
    std::vector<FieldEvent> events;
    if (Watches.empty())
        SlabChanged(state);
    // A field that is no longer finite is about to end the run with an error:
    // there is nothing to tell of it.
    const double scale = FirstPeak ? *FirstPeak : LargestField(state);
    FoundFloor = std::isfinite(scale) ? FloorShare * scale : 0;
    Found = FoundFloor > 0 ? SurveyPulses(state, FoundFloor) : std::vector<Pulse>{};
    if (std::any_of(Found.begin(), Found.end(), [](const Pulse& p) { return !std::isfinite(p.Peak); })) {
        Found.clear();
        FoundFloor = 0;
    }
    if (FoundFloor == 0)
        return events;

    // The first pulse is whole once it has passed the source, and unchanged
    // until it reaches the slab.
    if (!FirstPeak) {
        const auto first = std::find_if(Found.begin(), Found.end(), [](const Pulse& p) {
            return p.Direction == Travel::Right && p.FirstCell > SourceCell && p.LastCell < SlabStart - WatchedCells &&
                   p.Clean();
        });
        if (first != Found.end()) {
            const double peak = first->Peak;
            FirstPeak = std::fabs(peak);
            FoundFloor = FloorShare * *FirstPeak;
            Found = SurveyPulses(state, FoundFloor);
            KnownPulses.push_back({Role::SentRight, Travel::Right, ShareOf(peak)});
            KnownPulses.push_back({Role::SentLeft, Travel::Left, ShareOf(peak)});
            events.push_back(Noticed(FieldEvent::Kind::Launched, step));
        }
    }

    NoteThinSlab(state);
    for (Watch& watch : Watches)
        Look(watch, state, step, events);

    // A pulse the slab took in that is nowhere in it any more, with no face
    // busy, has faded inside.
    const bool facesIdle = std::none_of(Watches.begin(), Watches.end(), [](const Watch& w) {
        return w.Busy && w.Where != EventPlace::LeftEnd && w.Where != EventPlace::RightEnd;
    });
    if (InTransit && facesIdle &&
        std::none_of(Found.begin(), Found.end(), [&](const Pulse& p) { return Overlaps(p, SlabStart, state.SlabEnd); })) {
        FieldEvent faded = Noticed(FieldEvent::Kind::Faded, step);
        faded.Entered = InTransit;
        events.push_back(faded);
        InTransit.reset();
    }

    if (Found.empty() && !Quiet && FirstPeak)
        events.push_back(Noticed(FieldEvent::Kind::Calm, step));
    Quiet = Found.empty();
    return events;
}

bool FieldEvents::BusyNow(const Watch& watch, const SimulationState& state) const
{
    return FoundFloor > 0 && LargestField(state, watch.First, watch.Last) >= FoundFloor;
}

// Both faces busy at once: the pulse is longer than the slab is thick. From
// now on the slab is watched as a whole, from just before its front face to
// just behind its back face, with what the faces knew.
void FieldEvents::NoteThinSlab(const SimulationState& state)
{
    if (Thin || !BusyNow(Watches[FrontWatch], state) || !BusyNow(Watches[BackWatch], state))
        return;
    Thin = true;
    const Watch& front = Watches[FrontWatch];
    const Watch& back = Watches[BackWatch];
    Watch slab(EventPlace::Slab, front.First, back.Last);
    slab.Busy = front.Busy || back.Busy;
    slab.IdleUntil = std::min(front.Busy ? front.IdleUntil : back.IdleUntil, back.Busy ? back.IdleUntil : front.IdleUntil);
    slab.Approaching = front.Approaching ? front.Approaching : back.Approaching;
    Watches.erase(Watches.begin() + FrontWatch, Watches.begin() + BackWatch + 1);
    Watches.insert(Watches.begin() + FrontWatch, slab);
    InTransit.reset();
}

void FieldEvents::Look(Watch& watch, const SimulationState& state, long long step, std::vector<FieldEvent>& events)
{
    const bool busy = BusyNow(watch, state);
    if (!busy && watch.Busy)
        Split(watch, state, step, events);
    watch.Busy = busy;
    if (!busy) {
        watch.IdleUntil = step;
        watch.Approaching = NearestApproaching(watch);
    }
}

// What went into a watch that fell idle has come out, if anywhere, within
// the cells a pulse in free space travels meanwhile (half a cell a step).
void FieldEvents::Split(const Watch& watch, const SimulationState& state, long long step,
                        std::vector<FieldEvent>& events)
{
    const std::optional<Pulse> came = watch.Approaching;
    if (watch.Where == EventPlace::LeftEnd || watch.Where == EventPlace::RightEnd) {
        FieldEvent left = Noticed(FieldEvent::Kind::LeftGrid, step, watch.Where);
        if (came) {
            left.Incoming = ShareOf(came->Peak);
            left.From = came->Direction;
            left.Of = RoleOf(*came);
        } else {
            left.From = watch.Where == EventPlace::LeftEnd ? Travel::Left : Travel::Right;
            left.Of = Role::Unknown;
        }
        events.push_back(left);
        return;
    }
    if (!came)
        return;  // busy since the slab was set up: what came is not known
    const int reach = static_cast<int>((step - watch.IdleUntil) / 2) + 2 * WatchedCells;
    const Travel on = came->Direction;
    const Travel back = on == Travel::Right ? Travel::Left : Travel::Right;
    const std::vector<Pulse> through = Leaving(watch, on, reach);
    const std::vector<Pulse> returned = Leaving(watch, back, reach);

    FieldEvent met = Noticed(FieldEvent::Kind::Met, step, watch.Where);
    met.Incoming = ShareOf(came->Peak);
    met.From = on;
    met.FromInside = watch.Where != EventPlace::Slab && ZoneOf(state, came->PeakCell) == Zone::Inside;
    met.Back = PartOf(returned);
    met.Through = PartOf(through);
    if (met.FromInside)
        met.Entered = InTransit;
    events.push_back(met);

    // What the slab holds now, on its way to the other face; and what has left
    // it, to be named when it leaves the grid.
    InTransit.reset();
    if (watch.Where == EventPlace::Slab) {
        Remember(returned, Role::Reflected);
        Remember(through, Role::Transmitted);
    } else if (met.FromInside) {
        Remember(through, watch.Where == EventPlace::FrontFace ? Role::Echo : Role::Transmitted);
        if (met.Back.Present)
            InTransit = met.Back.Share;
    } else {
        Remember(returned, Role::Reflected);
        if (met.Through.Present)
            InTransit = met.Through.Share;
    }
}

std::optional<Pulse> FieldEvents::NearestApproaching(const Watch& watch) const
{
    std::optional<Pulse> nearest;
    int nearestGap = LastCell + 1;
    for (const Pulse& pulse : Found) {
        int gap;
        if (pulse.Direction == Travel::Right && pulse.LastCell < watch.First)
            gap = watch.First - pulse.LastCell;
        else if (pulse.Direction == Travel::Left && pulse.FirstCell > watch.Last)
            gap = pulse.FirstCell - watch.Last;
        else
            continue;
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = pulse;
        }
    }
    return nearest;
}

// The pulses that left the watch going one way, the largest first.
std::vector<Pulse> FieldEvents::Leaving(const Watch& watch, Travel direction, int reach) const
{
    std::vector<Pulse> leaving;
    for (const Pulse& pulse : Found) {
        const bool gone = direction == Travel::Right
                              ? pulse.FirstCell > watch.Last && pulse.FirstCell <= watch.Last + reach
                              : pulse.LastCell < watch.First && pulse.LastCell >= watch.First - reach;
        if (pulse.Direction == direction && gone)
            leaving.push_back(pulse);
    }
    std::stable_sort(leaving.begin(), leaving.end(),
                     [](const Pulse& a, const Pulse& b) { return std::fabs(a.Peak) > std::fabs(b.Peak); });
    return leaving;
}

SplitPart FieldEvents::PartOf(const std::vector<Pulse>& leaving) const
{
    SplitPart part;
    if (leaving.empty())
        return part;
    part.Present = true;
    part.Clean = leaving[0].Clean();
    part.Share = ShareOf(leaving[0].Peak);
    part.OppositeShare = ShareOf(leaving[0].OppositePeak);
    if (leaving.size() > 1)
        part.SecondShare = ShareOf(leaving[1].Peak);
    return part;
}

Role FieldEvents::RoleOf(const Pulse& pulse) const
{
    const double share = ShareOf(pulse.Peak);
    // The newest of the same way and share: an echo may match an older one.
    for (auto known = KnownPulses.rbegin(); known != KnownPulses.rend(); ++known)
        if (known->Direction == pulse.Direction && std::fabs(known->Share - share) <= SameShare)
            return known->Of;
    return Role::Unknown;
}

void FieldEvents::Remember(const std::vector<Pulse>& pulses, Role role)
{
    for (const Pulse& pulse : pulses)
        KnownPulses.push_back({role, pulse.Direction, ShareOf(pulse.Peak)});
}
