# Set-up and everyday commands. Every target first installs what is missing (a no-op when all
# packages are present).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
EDITION ?= quarvelo

.PHONY: deps build run test asan-test fuzz bench format-check clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./scripts/run-edition.sh $(EDITION)

test: build
	ctest --preset default

asan-test: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

format-check: deps
	./scripts/check-format.sh

bench: build
	./bench/run-benchmarks.sh

clean:
	rm -rf build
