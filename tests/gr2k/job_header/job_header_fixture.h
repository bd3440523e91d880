// The sample printer's context with a model image compiled from a test description, and both
// passes of a template expansion.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/fixtures/model_image/model_image_fixture.h"
#include "common/fixtures/sample_context_fixture.h"
#include "gr2k/job_header/command_template.h"

namespace tavl::gr::test {

// The text of one expansion, with the results of both passes.
struct Expansion {
    int sizeResult = 0;
    int fillResult = 0;
    DWORD sizeCount = 0;
    DWORD fillCount = 0;
    std::string text;
};

class JobHeaderTest : public tavl::test::SampleContext {
protected:
    void TearDown() override {
        if (context_ && ownImage_) context_->modelImage = sampleImage_;
        SampleContext::TearDown();
    }
    // Compiles a description and lets the context use its image.
    void UseDescription(const std::string& text) {
        image_ = tavl::test::CompileDescriptionText(text);
        ASSERT_NE(image_, nullptr);
        if (!ownImage_) sampleImage_ = context_->modelImage;
        ownImage_ = true;
        context_->modelImage = image_.get();
    }
    ImageRecord Template(image::CommandPoint point) const {
        return ModelImageView(context_->modelImage).CommandBlock(point);
    }
    // The size pass, then the fill pass into a buffer of the measured size.
    Expansion Expand(ImageRecord templateRecord) {
        Expansion result;
        result.sizeResult = ExpandCommandTemplate(context_, templateRecord, FALSE, nullptr, &result.sizeCount);
        std::string buffer(result.sizeCount + 1, '\x7F');
        result.fillCount = result.sizeCount;
        result.fillResult = ExpandCommandTemplate(context_, templateRecord, TRUE, buffer.data(), &result.fillCount);
        result.text = buffer.substr(0, result.fillCount);
        return result;
    }

    ModelImageBlock image_;
    ModelImage* sampleImage_ = nullptr;
    bool ownImage_ = false;
};

}  // namespace tavl::gr::test
