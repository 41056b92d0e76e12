#pragma once

// What a viewer sees happen to the pulses, noticed from one measurement of the
// field to the next: the source sending its pulses, a pulse meeting the slab and
// splitting, a pulse leaving the grid, a pulse fading inside a conducting slab,
// the grid falling quiet. All of it from the field itself (pulse_survey.h), so
// that it holds for conducting and thin slabs as for the rest.

#include "pulse_survey.h"

#include <optional>
#include <vector>

// Where an event happens.
enum class EventPlace {
    LeftEnd,
    FrontFace,  // the slab's left face, at SlabStart
    BackFace,   // its right face, at SlabEnd
    Slab,       // the whole slab, where it is thinner than the pulse
    RightEnd,
};

// What a pulse is to the viewer: the one the source sent this way or that, or
// the part of one that a face sent back or let through.
enum class Role {
    SentLeft, SentRight,  // by the source
    Reflected,            // sent back by the slab from outside
    Transmitted,          // out of the slab on the far side from where it came in
    Echo,                 // out of the slab on the side it came in, after echoing inside
    Unknown,
};

// One part of a split, as a share of the first pulse's peak.
struct SplitPart {
    bool Present = false;  // a pulse above the floor went that way
    bool Clean = false;    // it has one sign that dominates (Pulse::Clean)
    double Share = 0;      // signed peak over the first pulse's peak
    double OppositeShare = 0;
    // A second pulse that went the same way, as echoes inside a thin slab
    // send out behind the first: its share, 0 if none.
    double SecondShare = 0;
};

struct FieldEvent {
    enum class Kind {
        Launched,  // the source has sent its two pulses; the first pulse's peak is known
        Met,       // a pulse met a face (or the thin slab) and split into Back and Through
        LeftGrid,  // a pulse left the grid at an end
        Faded,     // the pulse inside the slab faded below the floor before reaching a face
        Calm,      // no pulse is left on the grid
    };
    Kind What = Kind::Calm;
    long long Step = 0;  // the measuring step count when noticed
    EventPlace Where = EventPlace::LeftEnd;
    // Met and LeftGrid: the pulse that came, as last seen before it arrived.
    std::optional<double> Incoming;
    Travel From = Travel::Right;
    Role Of = Role::SentRight;  // LeftGrid: what the leaving pulse was
    bool FromInside = false;    // Met: the pulse came from inside the slab
    // Met from inside (and Faded): its share when it went into the slab.
    std::optional<double> Entered;
    // Met: the part that went back the way the pulse came, and the part that
    // went on through the face.
    SplitPart Back, Through;
};

class FieldEvents {
public:
    // Below this share of the first pulse's peak the field counts as quiet.
    static constexpr double FloorShare = 0.02;

    // A run has set the slab up: the faces may have moved, so what was under
    // way at them is forgotten. The first pulse's peak is kept.
    void SlabChanged(const SimulationState& state);

    // Measures the field and returns what happened since the last measurement.
    std::vector<FieldEvent> Measure(const SimulationState& state, long long step);

    // The first pulse's peak, once the source has sent it and before it met
    // anything (V/m): what shares are shares of.
    std::optional<double> FirstPulsePeak() const { return FirstPeak; }
    // The pulses as last measured.
    const std::vector<Pulse>& Pulses() const { return Found; }
    // The slab's faces were both busy at once: the pulse is longer than the
    // slab is thick, and the echoes of its faces overlap.
    bool SlabThinnerThanPulse() const { return Thin; }
    // Signed share of the first pulse's peak (of the largest field before it is known).
    double ShareOf(double field) const;

private:
    // A few cells around an end or a face: busy while a pulse is there. When
    // it falls idle again, what went in has come out.
    struct Watch {
        Watch(EventPlace where, int first, int last) : Where(where), First(first), Last(last) {}
        EventPlace Where;
        int First, Last;
        bool Busy = false;
        long long IdleUntil = 0;           // the step of the last idle measurement
        std::optional<Pulse> Approaching;  // the nearest pulse heading for it, while idle
    };
    bool BusyNow(const Watch& watch, const SimulationState& state) const;
    void NoteThinSlab(const SimulationState& state);
    void Look(Watch& watch, const SimulationState& state, long long step, std::vector<FieldEvent>& events);
    void Split(const Watch& watch, const SimulationState& state, long long step, std::vector<FieldEvent>& events);
    std::optional<Pulse> NearestApproaching(const Watch& watch) const;
    std::vector<Pulse> Leaving(const Watch& watch, Travel direction, int reach) const;
    SplitPart PartOf(const std::vector<Pulse>& leaving) const;
    Role RoleOf(const Pulse& pulse) const;
    void Remember(const std::vector<Pulse>& pulses, Role role);

    std::optional<double> FirstPeak;
    std::vector<Pulse> Found;
    double FoundFloor = 0;
    bool Thin = false;
    bool Quiet = true;
    std::vector<Watch> Watches;
    // A pulse the slab took in at one face, on its way to the other.
    std::optional<double> InTransit;
    // Pulses whose role is known, to name them when they leave the grid.
    struct Known { Role Of; Travel Direction; double Share; };
    std::vector<Known> KnownPulses;
};
