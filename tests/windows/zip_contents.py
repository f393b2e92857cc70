"""The Windows ZIP: qorvan.exe and three documents in one folder, which a
user opens with a double click, and the guide's pictures in pictures/. README.txt (UTF-8 with its byte order mark)
and LICENSE.txt have Windows line ends only; README.txt names each file;
qorvan-manual.html is a UTF-8 page that holds every heading of the README's
user guide and every section of the manual page.
Usage: zip_contents.py <zip> <README.md> <qorvan.1>"""
import html
import re
import sys
import zipfile

zip_path, readme_path, man_path = sys.argv[1:4]
problems = []
with zipfile.ZipFile(zip_path) as z:
    names = [n for n in z.namelist() if not n.endswith('/')]
    folder = names[0].split('/')[0]
    files = {n.split('/', 1)[1]: z.read(n) for n in names}
want = {'qorvan.exe', 'README.txt', 'LICENSE.txt', 'qorvan-manual.html'}
pictures = {n for n in files if n.startswith('pictures/')}
if set(files) - pictures != want or not zip_path.endswith(folder + '.zip'):
    problems.append(f'the ZIP holds {sorted(names)}, not {sorted(want)} in the folder {folder}')

for name in ('README.txt', 'LICENSE.txt', 'qorvan-manual.html'):
    data = files.get(name, b'')
    if not data or b'\n' in data.replace(b'\r\n', b''):
        problems.append(f'{name} is empty or has a line end without its carriage return')
readme = files.get('README.txt', b'')
if not readme.startswith(b'\xef\xbb\xbf'):
    problems.append('README.txt does not start with the byte order mark')
text = readme.decode('utf-8-sig', errors='replace')
for name in want | {'pictures'}:
    if name not in text:
        problems.append(f'README.txt does not name {name}')

page = files.get('qorvan-manual.html', b'').decode('utf-8')
if '<meta charset="utf-8">' not in page:
    problems.append('the manual page does not say it is UTF-8')
shown = set(re.findall(r'<img src="([^"]+)"', page))
if not shown or shown != pictures:
    problems.append(f'the page shows {sorted(shown)}, but the ZIP holds the pictures {sorted(pictures)}')
guide = open(readme_path, encoding='utf-8').read().split('\n## User guide\n', 1)[1].split('\n## ', 1)[0]
headings = re.findall(r'^###+ (.+)$', guide, re.M)
sections = re.findall(r'^\.S[HS] (.+)$', open(man_path, encoding='utf-8').read(), re.M)
plain = re.sub(r'\s+', ' ', html.unescape(re.sub(r'<[^>]+>', ' ', page)))
for heading in headings + [s.strip('"') for s in sections]:
    if re.sub(r'\s+', ' ', heading.replace('`', '')) not in plain:
        problems.append(f'the manual lacks "{heading}"')
if len(headings) < 10 or len(sections) < 10:
    problems.append(f'only {len(headings)} headings and {len(sections)} sections found')

for p in problems:
    print('FAIL:', p, file=sys.stderr)
if problems:
    sys.exit(1)
print(f'the ZIP OK: {len(headings)} headings of the guide and {len(sections)} sections of the manual')
