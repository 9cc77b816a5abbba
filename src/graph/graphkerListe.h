#pragma once
// The annotation lists of a graph. A list owns its items and tells its graph of every item
// added or removed, so that the overlay layer always holds what the lists hold.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

enum class TnotificationListe { Ajoute, Retire };

template <class T>
class TlisteDessins
{
    using Tstock = std::vector<std::unique_ptr<T>>;

public:
    using Tnotification = std::function<void(T &, TnotificationListe)>;
    using iterator = typename Tstock::iterator;
    using const_iterator = typename Tstock::const_iterator;

    TlisteDessins() = default;
    TlisteDessins(const TlisteDessins &) = delete;
    TlisteDessins &operator=(const TlisteDessins &) = delete;
    // Items go without notice: the list only dies with its graph.
    ~TlisteDessins() = default;

    // Appends the item and returns it.
    T *Add(std::unique_ptr<T> item)
    {
        T *p = item.get();
        if (!p)
            return nullptr;
        items_.push_back(std::move(item));
        if (notification)
            notification(*p, TnotificationListe::Ajoute);
        return p;
    }
    void Remove(T *item)
    {
        const auto i = trouve(item);
        if (i != items_.end())
            erase(i);
    }
    iterator erase(const_iterator i)
    {
        std::unique_ptr<T> p = std::move(items_[std::size_t(i - items_.cbegin())]);
        const auto suite = items_.erase(i);
        if (notification)
            notification(*p, TnotificationListe::Retire);
        return suite;
    }
    void clear()
    {
        while (!items_.empty())
            erase(items_.cend() - 1);
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::unique_ptr<T> &operator[](std::size_t i) const { return items_[i]; }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_iterator cbegin() const { return items_.cbegin(); }

    Tnotification notification; // set by the graph

private:
    iterator trouve(T *item)
    {
        return std::find_if(items_.begin(), items_.end(), [item](const auto &p) { return p.get() == item; });
    }
    Tstock items_;
};
