#pragma once
// Undo and Redo of the program's commands, as states to go back and forth between.
//
// Before a command runs, the state it changes is recorded; Undo hands back the latest recorded
// state and keeps the current one for Redo, and Redo the other way round. A new command clears
// what Redo could bring back. The history is bounded, so that memory stays flat however many
// commands a session runs: it keeps at most `maxSteps` states to undo, and drops the oldest
// further while the states it holds keep more than `maxBytes` alive together (as the caller's
// `footprint` measures them), but always keeps the latest, so the last command can be undone.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace solimbra {

template <typename State>
class UndoHistory {
public:
    // The memory the given states keep alive together (what they share counted once).
    using Footprint = std::function<std::size_t(const std::vector<const State*>&)>;

    UndoHistory(std::size_t maxSteps, std::size_t maxBytes, Footprint footprint)
        : maxSteps_(maxSteps), maxBytes_(maxBytes), footprint_(std::move(footprint)) {}

    // A command is about to change `before`.
    void record(State before) {
        redo_.clear();
        undo_.push_back(std::move(before));
        trim();
    }

    // The state to return to, with `current` kept for Redo; nothing when there is none.
    std::optional<State> undo(State current) {
        if (undo_.empty()) return std::nullopt;
        State back = std::move(undo_.back());
        undo_.pop_back();
        redo_.push_back(std::move(current));
        return back;
    }

    // The state Undo left, with `current` kept for Undo; nothing when there is none.
    std::optional<State> redo(State current) {
        if (redo_.empty()) return std::nullopt;
        State forward = std::move(redo_.back());
        redo_.pop_back();
        undo_.push_back(std::move(current));
        trim();
        return forward;
    }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoSteps() const { return undo_.size(); }

    void clear() {
        undo_.clear();
        redo_.clear();
    }

private:
    void trim() {
        while (undo_.size() > maxSteps_) undo_.pop_front();
        while (undo_.size() > 1 && footprint_(held()) > maxBytes_) undo_.pop_front();
    }

    std::vector<const State*> held() const {
        std::vector<const State*> states;
        for (const State& s : undo_) states.push_back(&s);
        for (const State& s : redo_) states.push_back(&s);
        return states;
    }

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    Footprint footprint_;
    std::deque<State> undo_;
    std::deque<State> redo_;
};

}  // namespace solimbra
