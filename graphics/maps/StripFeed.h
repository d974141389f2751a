// StripFeed: the strips of one contour drawing, read and banded on a thread of their own a few
// strips ahead of the tracing, so that tracing one strip and preparing the next overlap. The
// strips wait in a fixed ring, so the working memory does not grow with the data.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One strip of a contour's grid, column by column.
struct ContourStrip {
    int start = 0; // the strip's first column
    int width = 0; // its columns
    std::vector<float> values;
    std::vector<unsigned char> bands; // the band of every grid point
    std::vector<int> crossings;       // the edges along a column whose ends lie in different bands
};

class StripFeed {
public:
    // Fills a strip whose `start` is set: its width, values, bands and crossings.
    using Fill = std::function<void(ContourStrip&)>;
    static constexpr size_t RingSize = 8;

    // `starts`: the strips' first columns, in drawing order; every strip of the ring starts as
    // `blank`. With a single strip, or without a thread of its own, each strip is filled when it
    // is asked for.
    StripFeed(std::vector<int> starts, const ContourStrip& blank, Fill fill);
    ~StripFeed();
    StripFeed(const StripFeed&) = delete;
    StripFeed& operator=(const StripFeed&) = delete;

    // The next strip, in order, swapped into `into`, whose buffers go back to the ring. An error
    // of the filling is thrown here, in the place of the strip it stopped at.
    void Next(ContourStrip& into);

private:
    void Produce();
    bool Full() const { return m_produced - m_consumed == RingSize; }

    std::vector<int> m_starts;
    std::vector<ContourStrip> m_ring;
    Fill m_fill;
    std::mutex m_mutex;
    std::condition_variable m_ready; // a strip was filled, or the filling failed
    std::condition_variable m_room;  // half of a full ring is free again, or the feed stops
    size_t m_produced = 0;
    size_t m_consumed = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};
