#pragma once

// Message catalogs for tests, built in memory.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A message catalog in the binary form that the toolkit reads: the header entry, then the given
// pairs of original and translated UTF-8 text.
inline std::string MessageCatalog(std::vector<std::pair<std::string, std::string>> entries)
{
    entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originalsAt = 28;
    const std::uint32_t translationsAt = originalsAt + 8 * count;

    std::vector<std::uint32_t> words{0x950412de, 0, count, originalsAt, translationsAt, 0, 0};
    std::string texts;
    const std::uint32_t textsAt = translationsAt + 8 * count;
    const auto addTable = [&](auto textOf)
    {
        for (const auto& entry : entries)
        {
            const std::string& text = textOf(entry);
            words.push_back(static_cast<std::uint32_t>(text.size()));
            words.push_back(textsAt + static_cast<std::uint32_t>(texts.size()));
            texts += text + '\0';
        }
    };
    addTable([](const auto& entry) -> const std::string& { return entry.first; });
    addTable([](const auto& entry) -> const std::string& { return entry.second; });

    std::string catalog;
    for (std::uint32_t word : words)
        catalog.append(reinterpret_cast<const char*>(&word), sizeof word);
    return catalog + texts;
}
