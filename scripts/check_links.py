#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the local links of the documentation: every href and image src of the HTML
pages under docs/, and every link and image of the Markdown files at the top and under
docs/, must name a file that exists, and a #fragment an id or name in that page.
Links to other sites are not followed (the tests need no network).
    scripts/check_links.py [SOURCE_DIR]"""
import html.parser
import os
import re
import sys
import urllib.parse


class PageLinks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.anchors = [], set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("id", "name") and value:
                self.anchors.add(value)
            if value and ((name == "href" and tag in ("a", "link")) or
                          (name == "src" and tag in ("img", "script", "source"))):
                self.links.append((self.getpos()[0], value))


def html_of(path):
    page = PageLinks()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    return page


def markdown_links(path):
    links = []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # Fenced code is not prose.
    text = re.sub(r"```.*?```", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    for number, line in enumerate(text.split("\n"), 1):
        for m in re.finditer(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", line):
            links.append((number, m.group(1)))
        for m in re.finditer(r"<(?:img|a)\s[^>]*?(?:src|href)=\"([^\"]+)\"", line):
            links.append((number, m.group(1)))
    return links


def markdown_anchors(path):
    anchors = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"#+\s+(.*)", line)
            if m:
                slug = re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-")
                anchors.add(slug)
    return anchors


def anchors_of(path):
    return markdown_anchors(path) if path.endswith(".md") else html_of(path).anchors


def check(source, links, root):
    problems = []
    for line, link in links:
        parts = urllib.parse.urlsplit(link)
        if parts.scheme or link.startswith("//"):
            continue  # another site, or mailto:
        target = source if not parts.path else os.path.normpath(
            os.path.join(os.path.dirname(source), urllib.parse.unquote(parts.path)))
        where = f"{os.path.relpath(source, root)}:{line}: {link}"
        if not os.path.exists(target):
            problems.append(f"{where}: no such file")
        elif parts.fragment and os.path.isfile(target) and target.endswith((".html", ".md")):
            if parts.fragment not in anchors_of(target):
                problems.append(f"{where}: no anchor #{parts.fragment}")
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems, checked = [], 0
    for folder, _, files in os.walk(os.path.join(root, "docs")):
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.endswith(".html"):
                links = html_of(path).links
            elif name.endswith(".md"):
                links = markdown_links(path)
            else:
                continue
            checked += len(links)
            problems += check(path, links, root)
    for name in sorted(os.listdir(root)):
        if name.endswith(".md"):
            path = os.path.join(root, name)
            links = markdown_links(path)
            checked += len(links)
            problems += check(path, links, root)
    for p in problems:
        print(p)
    if not checked:
        print("no links found: wrong folder?")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
