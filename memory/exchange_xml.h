// What the readers of a workbench's XML files (TMX, TBX) ask of libxml2's tree.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace lexorin::exchange_xml {

/// `text` as a string; empty for none.
inline std::string asString(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

/// Whether `node` is an element of that name.
inline bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

/// The value of `node`'s attribute `name` outside any namespace; empty for none.
inline std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = asString(value);
    xmlFree(value);
    return text;
}

}  // namespace lexorin::exchange_xml
